// Unflatten must survive any bytes: every damaged input fails with an error
// (or, for random damage that happens to stay well-formed, succeeds), and
// never crashes, hangs or allocates what the input cannot justify.

#include <Message.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <sys/resource.h>
#include <unistd.h>

#include <DataIO.h>
#include <Entry.h>

namespace {

void
put32(std::string* bytes, size_t at, uint32 value)
{
	for (int i = 0; i < 4; i++)
		(*bytes)[at + i] = char(value >> (8 * i));
}

std::string
le32(uint32 value)
{
	std::string bytes(4, '\0');
	put32(&bytes, 0, value);
	return bytes;
}

std::string
header(uint32 what, uint32 fieldCount, uint32 bodySize)
{
	return std::string("VNMg\1\0\0\0", 8) + le32(what) + le32(fieldCount) + le32(bodySize);
}

/// A field header: type, name length, flags, reserved, count.
std::string
field(uint32 type, const std::string& name, uint8 flags, uint32 count)
{
	std::string bytes = le32(type);
	bytes += char(name.size() & 0xff);
	bytes += char(name.size() >> 8);
	bytes += char(flags);
	bytes += '\0';
	bytes += le32(count);
	return bytes;
}

/// A whole message from a body, with the right body size.
std::string
message_with_body(uint32 fieldCount, const std::string& body)
{
	return header('TEST', fieldCount, uint32(body.size())) + body;
}

std::string
realistic()
{
	BMessage project('VNKP');
	project.AddString("name", "Product");
	project.AddBool("flag", true);
	project.AddInt64("size", 123456789);
	project.AddRect("frame", BRect(1, 2, 3, 4));
	entry_ref ref(1, 2, "leaf");
	ref.set_directory_path("/tmp");
	project.AddRef("refs", &ref);
	for (int i = 0; i < 5; i++) {
		BMessage file('FILE');
		file.AddString("name", "file" + std::to_string(i));
		file.AddInt32("group", i);
		file.AddString("groups", "a");
		file.AddString("groups", "b");
		BMessage deeper('DEEP');
		deeper.AddDouble("d", i * 0.5);
		file.AddMessage("deeper", &deeper);
		project.AddMessage("file", &file);
	}
	std::string bytes;
	EXPECT_EQ(project.Flatten(&bytes), B_OK);
	return bytes;
}

/// Checks that a buffer fails both from memory and from a stream, and that a
/// failed read leaves the message as it was.
void
expect_rejected(const std::string& bytes, const char* label)
{
	BMessage message('KEEP');
	message.AddInt32("kept", 1);
	EXPECT_NE(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK) << label;
	BMemoryIO stream(bytes.data(), bytes.size());
	EXPECT_NE(message.Unflatten(&stream), B_OK) << label;
	EXPECT_EQ(message.what, uint32('KEEP')) << label;
	EXPECT_EQ(message.FindInt32("kept"), 1) << label;
}

std::string
nested_chain(int depth)
{
	// Built from the inside out as raw bytes, so that it can go deeper than
	// a writer would allow.
	std::string bytes = header('LEAF', 0, 0);
	for (int i = 0; i < depth; i++) {
		std::string body = field(B_MESSAGE_TYPE, "m", 0, 1) + "m" + le32(uint32(bytes.size())) + bytes;
		bytes = message_with_body(1, body);
	}
	return bytes;
}

/// A chain of nested messages in which every level claims as many items as
/// its bytes could hold, but holds only the next level (and the innermost
/// one only padding): with fieldsGreedy the field count of each level, else
/// the item count of its message field.
std::string
greedy_chain(int depth, size_t padding, bool fieldsGreedy)
{
	std::string bytes = message_with_body(uint32(padding / 13), std::string(padding, '\0'));
	for (int i = 0; i < depth; i++) {
		uint32 items = fieldsGreedy ? 1 : uint32(bytes.size() / 4);
		std::string body = field(B_MESSAGE_TYPE, "m", 0, items) + "m" + le32(uint32(bytes.size()));
		body += bytes;
		bytes = message_with_body(fieldsGreedy ? uint32(body.size() / 13) : 1, body);
	}
	return bytes;
}

/// In a child of a death test: limits the address space to what the process
/// uses plus a little, unflattens, and exits with 0 for B_BAD_DATA.
void
unflatten_with_little_room(const std::string& bytes)
{
	long pages = 0;
	FILE* statm = fopen("/proc/self/statm", "r");
	if (statm == nullptr || fscanf(statm, "%ld", &pages) != 1)
		_exit(2);
	fclose(statm);
	rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
	struct rlimit limit = { room, room };
	if (setrlimit(RLIMIT_AS, &limit) != 0)
		_exit(3);
	BMessage message;
	status_t status = message.Unflatten(bytes.data(), ssize_t(bytes.size()));
	_exit(status == B_BAD_DATA ? 0 : 1);
}

} // namespace

TEST(Unflatten, RejectsDamagedInputs)
{
	std::string good = realistic();
	std::string int32Field = field(B_INT32_TYPE, "n", 1, 1) + le32(4) + "n" + le32(7);
	std::string stringField = field(B_STRING_TYPE, "s", 0, 1) + "s" + le32(3) + std::string("ab\0", 3);

	struct Case {
		const char* label;
		std::string bytes;
	} cases[] = {
		{ "empty", "" },
		{ "magic only", "VNMg" },
		{ "magic and version", std::string("VNMg\1\0", 6) },
		{ "header without body size", header('TEST', 0, 0).substr(0, 16) },
		{ "wrong magic", "XNMg" + header('TEST', 0, 0).substr(4) },
		{ "unknown version", std::string("VNMg\2\0\0\0", 8) + header('TEST', 0, 0).substr(8) },
		{ "reserved flags set", std::string("VNMg\1\0\1\0", 8) + header('TEST', 0, 0).substr(8) },
		{ "body size past the end", header('TEST', 0, 100) },
		{ "body size 2^31", header('TEST', 0, 0x80000000u) },
		{ "body size 4 GiB", header('TEST', 0, 0xffffffffu) },
		{ "field count 2^31", message_with_body(0x80000000u, int32Field) },
		{ "more fields than bytes", message_with_body(2, int32Field) },
		{ "fewer fields than bytes", message_with_body(0, int32Field) },
		{ "truncated field header", message_with_body(1, int32Field.substr(0, 7)) },
		{ "item count 2^31", message_with_body(1, field(B_INT32_TYPE, "n", 1, 0x80000000u) + le32(4) + "n" + le32(7)) },
		{ "item count 0", message_with_body(1, field(B_INT32_TYPE, "n", 1, 0) + le32(4) + "n") },
		{ "item count huge for variable", message_with_body(1, field('XRAW', "r", 0, 0x7fffffffu) + "r" + le32(0)) },
		{ "wrong size for int32", message_with_body(1, field(B_INT32_TYPE, "n", 1, 1) + le32(2) + "n" + "ab") },
		{ "item size 0", message_with_body(1, field('XRAW', "r", 1, 1) + le32(0) + "r") },
		{ "fixed items past the end", message_with_body(1, field('XRAW', "r", 1, 0x10000u) + le32(0x10000u) + "r" + "abcd") },
		{ "name length 0", message_with_body(1, field(B_INT32_TYPE, "", 1, 1) + le32(4) + le32(7)) },
		{ "name past the end", message_with_body(1, field(B_INT32_TYPE, std::string(200, 'n'), 1, 1).substr(0, 12) + le32(4) + "nn") },
		{ "name with NUL", message_with_body(1, field(B_INT32_TYPE, std::string("a\0", 2), 1, 1) + le32(4) + std::string("a\0", 2) + le32(7)) },
		{ "unknown field flag", message_with_body(1, field(B_INT32_TYPE, "n", 3, 1) + le32(4) + "n" + le32(7)) },
		{ "duplicate names", message_with_body(2, int32Field + int32Field) },
		{ "item length past the end", message_with_body(1, field('XRAW', "r", 0, 1) + "r" + le32(1000) + "abc") },
		{ "item length 4 GiB", message_with_body(1, field('XRAW', "r", 0, 1) + "r" + le32(0xffffffffu)) },
		{ "string without NUL", message_with_body(1, field(B_STRING_TYPE, "s", 0, 1) + "s" + le32(2) + "ab") },
		{ "empty string item", message_with_body(1, field(B_STRING_TYPE, "s", 0, 1) + "s" + le32(0)) },
		{ "string stored fixed", message_with_body(1, field(B_STRING_TYPE, "s", 1, 1) + le32(3) + "s" + std::string("ab\0", 3)) },
		{ "nested message damaged", message_with_body(1, field(B_MESSAGE_TYPE, "m", 0, 1) + "m" + le32(20) + header('INNR', 1, 0)) },
		{ "nested message shorter than its item", message_with_body(1, field(B_MESSAGE_TYPE, "m", 0, 1) + "m" + le32(24) + header('INNR', 0, 0) + "xxxx") },
		{ "nested body past its item", message_with_body(1, field(B_MESSAGE_TYPE, "m", 0, 1) + "m" + le32(20) + header('INNR', 0, 12) + stringField.substr(0, 0)) },
		{ "deep nesting beyond the limit", nested_chain(BMessage::kMaxNesting + 1) },
		{ "very deep nesting", nested_chain(2000) },
	};
	for (const Case& c : cases)
		expect_rejected(c.bytes, c.label);

	// Every header and field boundary of a real message, cut off.
	for (size_t length = 0; length < good.size(); length++)
		expect_rejected(good.substr(0, length), "truncated real message");

	// The limits themselves are fine.
	BMessage message;
	std::string atLimit = nested_chain(BMessage::kMaxNesting);
	EXPECT_EQ(message.Unflatten(atLimit.data(), ssize_t(atLimit.size())), B_OK);
	std::string plain = message_with_body(2, int32Field + stringField);
	ASSERT_EQ(message.Unflatten(plain.data(), ssize_t(plain.size())), B_OK);
	EXPECT_EQ(message.FindInt32("n"), 7);
	EXPECT_STREQ(message.FindString("s"), "ab");
}

TEST(Unflatten, BadEntryRefItemFailsOnFind)
{
	// A ref item is read only when asked for; a damaged one fails there.
	std::string body = field(B_REF_TYPE, "refs", 0, 1) + "refs" + le32(30) + std::string(30, '\xff');
	std::string bytes = message_with_body(1, body);
	BMessage message;
	ASSERT_EQ(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	entry_ref ref;
	EXPECT_EQ(message.FindRef("refs", &ref), B_BAD_DATA);
	EXPECT_EQ(ref.name, nullptr);
	message.PrintToStream();
}

TEST(Unflatten, RandomDamageNeverCrashes)
{
	std::string good = realistic();
	std::mt19937 random(20261221);
	int accepted = 0;
	for (int i = 0; i < 4000; i++) {
		std::string bytes = good;
		switch (i % 4) {
			case 0:
				bytes.resize(random() % bytes.size());
				break;
			case 1: {
				int flips = 1 + int(random() % 4);
				for (int f = 0; f < flips; f++)
					bytes[random() % bytes.size()] ^= char(1 << (random() % 8));
				break;
			}
			case 2:
				bytes[random() % bytes.size()] = char(random());
				bytes.resize(bytes.size() - random() % 16);
				break;
			case 3: {
				// Overwrite a 4-byte run with an extreme length.
				static const uint32 extremes[] = { 0, 1, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0x40000001u };
				size_t at = random() % (bytes.size() - 4);
				put32(&bytes, at, extremes[random() % 6]);
				break;
			}
		}
		BMessage message;
		status_t status = message.Unflatten(bytes.data(), ssize_t(bytes.size()));
		BMemoryIO stream(bytes.data(), bytes.size());
		BMessage fromStream;
		EXPECT_EQ(fromStream.Unflatten(&stream) == B_OK, status == B_OK);
		if (status == B_OK) {
			accepted++;
			// What was accepted can be used and written again.
			(void)message.ToString();
			std::string again;
			EXPECT_EQ(message.Flatten(&again), B_OK);
		}
	}
	// Most damage is caught (flips inside string contents are not damage).
	EXPECT_LT(accepted, 4000);
}

// Counts in a hostile input are checked against the bytes left, but at every
// nesting level at once: reserving room for each claimed field or nested
// message asked for hundreds of times the input's size (a few megabytes of
// input failed with std::bad_alloc under a 2 GB address-space limit).
TEST(Unflatten, ClaimedCountsDoNotReserveMemoryAtEveryLevel)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "an address-space limit does not work with the sanitizers' shadow memory";
#endif
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const size_t kPadding = 4 << 20;
	for (bool fieldsGreedy : { true, false }) {
		std::string bytes = greedy_chain(BMessage::kMaxNesting - 2, kPadding, fieldsGreedy);
		EXPECT_EXIT(unflatten_with_little_room(bytes), testing::ExitedWithCode(0), "")
			<< (fieldsGreedy ? "field counts" : "nested message counts");
	}
}
