#pragma once

// BSymLink is a symbolic link opened as a node of its own (not followed).

#include "Node.h"

class BSymLink : public BNode {
public:
	BSymLink();
	BSymLink(const char* path);
	BSymLink(const entry_ref* ref);
	BSymLink(const BEntry* entry);
	virtual ~BSymLink();

	/// Copies the link's target into buffer (terminated); returns its length.
	ssize_t ReadLink(char* buffer, size_t size) const;
	bool IsAbsolute() const;

protected:
	status_t CheckNode(const struct stat& st) const override;
};
