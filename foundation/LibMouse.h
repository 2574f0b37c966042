#pragma once

// Which mouse buttons are held over a view.

class BView;

/// True when the buttons held over view are exactly the secondary button.
bool LibIsMouseButton3(BView* view);
