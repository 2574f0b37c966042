#pragma once

// BPicture: a recorded sequence of drawing calls. A view records into one
// between BeginPicture and EndPicture; DrawPicture replays the calls on any
// view, offset to a point. The recording lives in memory only.

#include <functional>
#include <memory>
#include <vector>

#include <Rect.h>
#include <SupportDefs.h>

class BView;

class BPicture {
public:
	BPicture();
	BPicture(const BPicture& other);
	virtual ~BPicture();

	/// One recorded call: it draws on the view given (with the view's state
	/// as the recording left it, restored by the replay).
	typedef std::function<void(BView* view)> Operation;

	void vn_Append(Operation op);
	/// Replays the calls on view with its origin moved by offset.
	void vn_Play(BView* view, BPoint offset) const;
	int32 vn_CountOperations() const;
	void vn_Clear();

private:
	std::shared_ptr<std::vector<Operation>> fOps;
};

namespace vn_gui {

/// What a view records into while a picture is open.
class PictureRecorder {
public:
	PictureRecorder(BPicture* picture, PictureRecorder* previous) :
	    fPicture(picture),
	    fPrevious(previous)
	{
	}
	BPicture*
	Picture() const
	{
		return fPicture;
	}
	PictureRecorder*
	Previous() const
	{
		return fPrevious;
	}

private:
	BPicture* fPicture;
	PictureRecorder* fPrevious;
};

} // namespace vn_gui
