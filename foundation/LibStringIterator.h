#pragma once

#include "LibString.h"

// A text with a read position, from which separated fields are taken one by
// one (GetNextField). Assigning new text puts the position back to 0.
class LibStringIterator : public LibString {
public:
	LibStringIterator();
	LibStringIterator(const char* text);
	LibStringIterator(const LibString& text);
	/// Empty text in a buffer of size + 1 bytes.
	explicit LibStringIterator(const int& size);
	LibStringIterator(const LibStringIterator& other);

	LibStringIterator& operator=(const LibStringIterator& other);
	/// New text, position 0.
	LibStringIterator& operator=(const char* text);
	LibStringIterator& operator=(const LibString& text);

	/// Sets the read position.
	void Reset(const int& position = 0);
	int32 Position() const { return fPosition; }

	/// The text up to the next separator; the position moves past it. A
	/// last field without a separator is returned too; false (and an empty
	/// field) once the position is at the end.
	bool GetNextField(const char& separator, LibString& field);
	/// As above with any character of separators ending the field; a rest
	/// without separator is returned with false and the position stays.
	bool GetNextField(const char* separators, LibString& field);
	/// Field number index (from 0), read from the start; false and field
	/// unchanged when there are fewer fields.
	bool GetIndexField(const char& separator, const int32& index, LibString& field);

	void PrintToStream() const override;

private:
	/// The position clamped into 0..length.
	int32 ReadPosition() const;

	int32 fPosition;
};
