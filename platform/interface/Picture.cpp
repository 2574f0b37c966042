#include "Picture.h"

#include <View.h>

BPicture::BPicture() :
    fOps(std::make_shared<std::vector<Operation>>())
{
}

BPicture::BPicture(const BPicture& other) :
    fOps(std::make_shared<std::vector<Operation>>(*other.fOps))
{
}

BPicture::~BPicture() = default;

void
BPicture::vn_Append(Operation op)
{
	fOps->push_back(std::move(op));
}

void
BPicture::vn_Play(BView* view, BPoint offset) const
{
	if (view == nullptr)
		return;
	// A copy keeps the operations alive even when one of them records into
	// this same picture.
	std::shared_ptr<std::vector<Operation>> ops = fOps;
	view->PushState();
	view->SetOrigin(view->Origin() + offset);
	for (const Operation& op : *ops)
		op(view);
	view->PopState();
}

int32
BPicture::vn_CountOperations() const
{
	return int32(fOps->size());
}

void
BPicture::vn_Clear()
{
	fOps->clear();
}
