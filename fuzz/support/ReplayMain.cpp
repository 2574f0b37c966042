// Stands in for libFuzzer where the compiler has none: feeds every file
// named on the command line (or found in a named folder) to the target once.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void
Replay(const std::filesystem::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int
main(int argc, char** argv)
{
	int count = 0;
	for (int i = 1; i < argc; i++) {
		std::filesystem::path path(argv[i]);
		if (std::filesystem::is_directory(path)) {
			for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
				if (entry.is_regular_file()) {
					Replay(entry.path());
					count++;
				}
			}
		} else {
			Replay(path);
			count++;
		}
	}
	printf("%d inputs replayed\n", count);
	return 0;
}
