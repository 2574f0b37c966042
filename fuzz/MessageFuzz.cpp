// Unflattens any bytes as a message; what is accepted must flatten to bytes
// that read back as the same message (flattening is byte-exact).

#include <cstdint>
#include <cstdlib>
#include <string>

#include <Message.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage message;
	if (message.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
		return 0;
	std::string once;
	if (message.Flatten(&once) != B_OK)
		abort();
	BMessage again;
	if (again.Unflatten(once.data(), ssize_t(once.size())) != B_OK)
		abort();
	std::string twice;
	if (again.Flatten(&twice) != B_OK || twice != once)
		abort();
	// Printing walks every field and item.
	(void)message.ToString();
	return 0;
}
