#pragma once

// BMimeType holds one MIME type string ("supertype/subtype" or a supertype
// alone), checked for validity. Types compare without regard to case.

#include <string>

#include "StorageDefs.h"
#include "SupportDefs.h"

class BMimeType {
public:
	BMimeType();
	BMimeType(const char* type);
	BMimeType(const BMimeType& type);
	virtual ~BMimeType();

	status_t SetTo(const char* type);
	void Unset();
	status_t InitCheck() const;

	/// The type string, or NULL when not initialised.
	const char* Type() const;
	bool IsValid() const;
	bool IsSupertypeOnly() const;
	/// The supertype of a full type; B_BAD_VALUE for a supertype alone.
	status_t GetSupertype(BMimeType* supertype) const;
	/// True when type equals this one or this is its supertype.
	bool Contains(const BMimeType* type) const;

	bool operator==(const BMimeType& type) const;
	bool operator==(const char* type) const;
	bool operator!=(const BMimeType& type) const;
	BMimeType& operator=(const BMimeType& type);

	/// Whether a string is a well-formed MIME type.
	static bool IsValid(const char* type);

private:
	std::string fType;
	status_t fStatus;
};
