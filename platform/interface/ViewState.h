#pragma once

// The drawing state of a view (PushState saves a copy of it).

#include <Font.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Point.h>
#include <Region.h>

namespace vn_gui {

struct ViewState {
	rgb_color highColor = { 0, 0, 0, 255 };
	rgb_color lowColor = { 255, 255, 255, 255 };
	drawing_mode drawingMode = B_OP_COPY;
	source_alpha sourceAlpha = B_PIXEL_ALPHA;
	alpha_function alphaFunction = B_ALPHA_OVERLAY;
	float penSize = 1.0f;
	cap_mode lineCap = B_BUTT_CAP;
	join_mode lineJoin = B_MITER_JOIN;
	float miterLimit = B_DEFAULT_MITER_LIMIT;
	BPoint penLocation;
	BPoint origin;
	BFont font;
	bool hasClipping = false;
	/// In view coordinates (origin applied at the time it was set).
	BRegion clipping;
};

} // namespace vn_gui
