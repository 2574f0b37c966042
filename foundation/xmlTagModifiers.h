#pragma once

#include <Message.h>

/// The attributes of an xmlTag: each attribute is one field of the message.
class xmlTagModifiers : public BMessage {
public:
	xmlTagModifiers();
	xmlTagModifiers(const xmlTagModifiers& other);
	virtual ~xmlTagModifiers();

	/// Removes every attribute.
	void Clear();
	xmlTagModifiers& operator=(const xmlTagModifiers& other);
	/// Attribute sets are never considered equal.
	bool operator==(const xmlTagModifiers& other) const;
};
