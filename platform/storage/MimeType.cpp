/*
 * Checks, stores and compares MIME type strings. Text enters an object through SetTo, which
 * validates it, or by copying another object, so fType holds a valid type whenever fStatus is
 * B_OK. Lookups and comparisons test fStatus before they use the string. Case is kept as given and
 * ignored only when comparing.
 */
#include "MimeType.h"

#include <cstring>
#include <strings.h>

namespace {

// Characters a type may hold: printable ASCII except blanks and the
// separators that MIME reserves.
bool
is_token_char(char c)
{
	// Also refuses bytes above 127, which are negative where char is signed, and the zero byte,
	// which strchr would find as the terminator.
	if (c <= ' ' || c >= 127)
		return false;
	return strchr("()<>@,;:\\\"/[]?=", c) == nullptr;
}

} // namespace

BMimeType::BMimeType()
	:
	fStatus(B_NO_INIT)
{
}

BMimeType::BMimeType(const char* type)
	:
	fStatus(B_NO_INIT)
{
	SetTo(type);
}

BMimeType::BMimeType(const BMimeType& type)
	:
	fType(type.fType),
	fStatus(type.fStatus)
{
}

BMimeType::~BMimeType() { }

bool
BMimeType::IsValid(const char* type)
{
	if (type == nullptr || type[0] == '\0')
		return false;
	size_t length = strlen(type);
	// The longest accepted type still fits a buffer of B_MIME_TYPE_LENGTH bytes with its
	// terminator.
	if (length >= B_MIME_TYPE_LENGTH)
		return false;
	int slashes = 0;
	for (size_t i = 0; i < length; i++) {
		if (type[i] == '/') {
			// One slash, with text on both sides.
			if (++slashes > 1 || i == 0 || i + 1 == length)
				return false;
		} else if (!is_token_char(type[i]))
			return false;
	}
	return true;
}

status_t
BMimeType::SetTo(const char* type)
{
	// type may be this object's own Type(), which Unset() clears: copy it first.
	bool valid = IsValid(type);
	std::string ownType = valid ? type : "";
	Unset();
	// A refused type does not leave the old one in place.
	if (!valid)
		return fStatus = B_BAD_VALUE;
	fType = ownType;
	return fStatus = B_OK;
}

void
BMimeType::Unset()
{
	fType.clear();
	fStatus = B_NO_INIT;
}

status_t
BMimeType::InitCheck() const
{
	return fStatus;
}

const char*
BMimeType::Type() const
{
	return fStatus == B_OK ? fType.c_str() : nullptr;
}

bool
BMimeType::IsValid() const
{
	return fStatus == B_OK;
}

bool
BMimeType::IsSupertypeOnly() const
{
	return fStatus == B_OK && fType.find('/') == std::string::npos;
}

status_t
BMimeType::GetSupertype(BMimeType* supertype) const
{
	if (supertype == nullptr)
		return B_BAD_VALUE;
	// Must be another object than this one, whose fields are read after this clearing.
	supertype->Unset();
	if (fStatus != B_OK)
		return fStatus;
	size_t slash = fType.find('/');
	if (slash == std::string::npos)
		return B_BAD_VALUE;
	return supertype->SetTo(fType.substr(0, slash).c_str());
}

bool
BMimeType::Contains(const BMimeType* type) const
{
	if (type == nullptr || fStatus != B_OK || type->fStatus != B_OK)
		return false;
	if (*this == *type)
		return true;
	// So text contains text/plain, but text/plain contains neither text nor text/html.
	if (!IsSupertypeOnly())
		return false;
	BMimeType super;
	return type->GetSupertype(&super) == B_OK && super == *this;
}

bool
BMimeType::operator==(const BMimeType& type) const
{
	// Two objects without a valid type are equal, whatever their error codes.
	if (fStatus != B_OK || type.fStatus != B_OK)
		return fStatus != B_OK && type.fStatus != B_OK;
	return strcasecmp(fType.c_str(), type.fType.c_str()) == 0;
}

bool
BMimeType::operator==(const char* type) const
{
	if (fStatus != B_OK || type == nullptr)
		return false;
	return strcasecmp(fType.c_str(), type) == 0;
}

bool
BMimeType::operator!=(const BMimeType& type) const
{
	return !(*this == type);
}

BMimeType&
BMimeType::operator=(const BMimeType& type)
{
	fType = type.fType;
	fStatus = type.fStatus;
	return *this;
}
