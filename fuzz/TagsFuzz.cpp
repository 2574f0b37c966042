// Licence text with tags: any text, with values that themselves look like
// tags (which must never be replaced again).

#include <cstdint>
#include <string>

#include <Message.h>
#include <TagString.h>

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string text(reinterpret_cast<const char*>(data), size);
	BMessage values;
	values.AddString(TagString::kApplicationTag, "Demo <<VERSION>>");
	values.AddString(TagString::kVersionTag, "1.0");
	values.AddString(TagString::kCompanyTag, "");
	values.AddString(TagString::kReleaseDateTag, "<<");
	values.AddString(TagString::kSupportEmailTag, ">>x<<APPLICATION>>");
	TagString tags(LibString(text.c_str()));
	tags.Parse(values);
	int32 length = tags.Length();
	tags.Substitute(int32(size % 7) - 1, length - int32(size % 5), "value");
	return 0;
}
