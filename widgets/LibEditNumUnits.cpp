/*
 * Keeps a list of units and scales the number shown by the current unit's factor to get the
 * quantity in base units. Units have to be added before one can be selected; fCurrent points into
 * fUnits, and null means factor 1.
 */
#include "LibEditNumUnits.h"

#include <cmath>

#include <Menu.h>
#include <MenuItem.h>
#include <Message.h>

namespace {

const char kTypeField[] = "value_type";
const char kConversionField[] = "value_conversion";
const char kValueField[] = "value";

} // namespace

LibEditNumUnits::LibEditNumUnits(BPoint where, const char* name, const int& digits,
    const int& decimals, uint32 resizingMode)
    : LibEditReal(where, name, digits, decimals, resizingMode)
    , fCurrent(nullptr)
{
}

LibEditNumUnits::~LibEditNumUnits() { }

void
LibEditNumUnits::AddUnits(const uint32& type, const float& factor, const char* name)
{
	// Written as a negated comparison so that NaN is refused too; later divisions by the factor
	// rely on this.
	if (!(factor > 0) || !std::isfinite(factor))
		return;
	fUnits.Insert(new LibEditUnits(type, factor, name));
}

// The text is left alone, so the same number then stands for another quantity.
void
LibEditNumUnits::SetCurrentUnitsIndex(const long& i)
{
	int32 index = i < 0 ? 0 : (i > INT32_MAX ? INT32_MAX : int32(i));
	fCurrent = fUnits.Get(index);
}

void
LibEditNumUnits::SetCurrentUnits(const uint32& type)
{
	fCurrent = nullptr;
	for (LibEditUnits* unit = fUnits.First(); unit != nullptr; unit = fUnits.Next()) {
		if (unit->type == type) {
			fCurrent = unit;
			break;
		}
	}
}

void
LibEditNumUnits::SetCurrentUnits(const char* name)
{
	if (name == nullptr)
		return;
	LibEditUnits* found = nullptr;
	for (LibEditUnits* unit = fUnits.First(); unit != nullptr; unit = fUnits.Next()) {
		if (unit->name == name) {
			found = unit;
			break;
		}
	}
	if (found == nullptr)
		return;
	// The quantity must be read before fCurrent changes. With 2048 shown at factor 1, picking
	// factor 1024 shows 2.
	double base = Value();
	fCurrent = found;
	SetValue(base / _Factor());
	// The limits apply to the number shown, not to the base quantity, so a change of unit can move
	// it out of range.
	if (!Validate())
		SelectAll();
	RefreshFrame();
}

double
LibEditNumUnits::_Factor() const
{
	return fCurrent != nullptr ? double(fCurrent->factor) : 1.0;
}

double
LibEditNumUnits::Value()
{
	return ReadNumber() * _Factor();
}

void
LibEditNumUnits::BuildMenu(BMenu* menu)
{
	if (menu == nullptr)
		return;
	for (LibEditUnits* unit = fUnits.First(); unit != nullptr; unit = fUnits.Next()) {
		BMenuItem* item = new BMenuItem(unit->name, nullptr);
		item->SetEnabled(IsSelectable());
		// Compared by pointer, so units sharing a type code or name are not marked together.
		if (unit == fCurrent)
			item->SetMarked(true);
		menu->AddItem(item);
	}
}

void
LibEditNumUnits::Write(BMessage& message)
{
	// One value per field, even in a message that was written before.
	message.RemoveName(kTypeField);
	message.RemoveName(kConversionField);
	message.RemoveName(kValueField);
	message.AddInt32(kTypeField, int32(fCurrent != nullptr ? fCurrent->type : 0));
	message.AddFloat(kConversionField, fCurrent != nullptr ? fCurrent->factor : 1.0f);
	message.AddDouble(kValueField, Value());
}

void
LibEditNumUnits::Read(BMessage& message)
{
	int32 type = 0;
	// The unit is restored first because _Factor() below depends on it.
	if (message.FindInt32(kTypeField, &type) == B_OK)
		SetCurrentUnits(uint32(type));
	double value = 0;
	if (message.FindDouble(kValueField, &value) == B_OK && std::isfinite(value)) {
		// A missing or unusable factor means the value is in the current unit.
		float conversion = 0;
		double factor = _Factor();
		if (message.FindFloat(kConversionField, &conversion) == B_OK && conversion > 0
		    && std::isfinite(conversion))
			factor = conversion;
		// The stored factor takes precedence: value 3072 with conversion 1024 shows 3.
		SetValue(value / factor);
	}
	Validate();
	RefreshFrame();
}
