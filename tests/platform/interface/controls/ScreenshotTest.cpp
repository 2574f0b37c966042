/*
 * Fills two windows with interface controls, draws them and saves each as an image for a person to
 * judge, while code checks just a few pixels. Both tests take the same path: make the window, add
 * boxes, bars and views to fPanel, show the window and wait, then save the shot and sample
 * colours. Children are placed in their parent's coordinates, so a frame inside a box must be
 * converted before it can be sampled in the window. Once a window is showing, its views are
 * changed under the window's lock.
 */
#include "ControlsFixture.h"

#include <Box.h>
#include <Button.h>
#include <CheckBox.h>
#include <Picture.h>
#include <PictureButton.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StatusBar.h>
#include <StringView.h>
#include <TabView.h>

#include <memory>
#include <vector>

namespace {

/// Lines of text, to give the scroll views something to scroll.
class LinesView : public BView {
public:
	// B_WILL_DRAW is what gets Draw() called for this view; without it no lines would appear.
	LinesView(BRect frame, const char* name) :
	    BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
	}
	void
	Draw(BRect) override
	{
		for (int i = 0; i < 20; i++) {
			std::string line = "Line " + std::to_string(i + 1) + " of the document";
			DrawString(line.c_str(), BPoint(4, 14 + i * 14));
		}
	}
};

// Records the 20 x 20 face of a plus button through the recorder view and returns the picture,
// which the caller must delete. The pressed face swaps the light and dark edges, so that it looks
// sunk instead of raised.
BPicture*
PlusPicture(BView* recorder, bool pressed)
{
	BPicture* picture = new BPicture;
	recorder->BeginPicture(picture);
	recorder->SetHighColor(pressed ? make_color(184, 184, 184) : make_color(232, 232, 232));
	recorder->FillRect(BRect(0, 0, 19, 19));
	recorder->SetHighColor(pressed ? make_color(96, 96, 96) : make_color(255, 255, 255));
	recorder->StrokeLine(BPoint(0, 19), BPoint(0, 0));
	recorder->StrokeLine(BPoint(0, 0), BPoint(19, 0));
	recorder->SetHighColor(pressed ? make_color(255, 255, 255) : make_color(96, 96, 96));
	// Lines include their end points, so this one starts at row 1 and the bottom one stops at
	// column 1. The corners (19, 0) and (0, 19) keep the colour of the top and left edges.
	recorder->StrokeLine(BPoint(19, 1), BPoint(19, 19));
	recorder->StrokeLine(BPoint(19, 19), BPoint(1, 19));
	recorder->SetHighColor(0, 0, 0);
	// Two bars of 10 x 2 pixels cross in the middle: columns 5 to 14 leave five free on either
	// side of the 20, and the rows do the same.
	recorder->FillRect(BRect(5, 9, 14, 10));
	recorder->FillRect(BRect(9, 5, 10, 14));
	recorder->EndPicture();
	return picture;
}

} // namespace

// Every control in one window, saved as controls.png: the look is checked
// by eye (texts whole, one grey look, focus visible) and a few pixels here.
TEST_F(ControlsTest, EveryControlInOneWindow)
{
	MessageWindow* window = NewWindow(560, 420, "Every control");

	BBox* buttons = new BBox(BRect(10, 10, 180, 140), "buttons");
	buttons->SetLabel("Buttons");
	fPanel->AddChild(buttons);
	// The frame counts from the box's corner: (10, 20) in a box at (10, 10) lies at (20, 30) in
	// the panel.
	BButton* ok = new BButton(BRect(10, 20, 89, 34), "ok", "OK", new BMessage('ok  '));
	buttons->AddChild(ok);
	ok->MakeDefault(true);
	buttons->AddChild(new BButton(BRect(10, 55, 89, 69), "modify", "Modify...", nullptr));
	BButton* off = new BButton(BRect(10, 90, 89, 104), "off", "Disabled", nullptr);
	off->SetEnabled(false);
	buttons->AddChild(off);
	// The button keeps copies of its pictures.
	std::unique_ptr<BPicture> plusOff(PlusPicture(fPanel, false));
	std::unique_ptr<BPicture> plusOn(PlusPicture(fPanel, true));
	// The off picture comes before the on picture. The frame runs from 110 to 129 and from 25 to
	// 44, exactly the 20 x 20 pixels that were recorded.
	BPictureButton* plus = new BPictureButton(
	    BRect(110, 25, 129, 44), "plus", plusOff.get(), plusOn.get(), nullptr);
	buttons->AddChild(plus);

	// This box starts at x 190 and the one before ends at 180. The grey pixel sampled at x 185
	// below relies on that gap staying empty.
	BBox* options = new BBox(BRect(190, 10, 550, 140), "options");
	options->SetLabel("Options");
	fPanel->AddChild(options);
	BCheckBox* replace
	    = new BCheckBox(BRect(10, 20, 210, 34), "replace", "Replace Folder if Exists", nullptr);
	replace->SetValue(B_CONTROL_ON);
	options->AddChild(replace);
	BCheckBox* focused = new BCheckBox(BRect(10, 40, 210, 54), "log", "Log Installation", nullptr);
	options->AddChild(focused);
	// On and disabled together, to show that the mark can still be read when greyed.
	BCheckBox* greyed = new BCheckBox(BRect(10, 60, 210, 74), "greyed", "Disabled and on", nullptr);
	greyed->SetValue(B_CONTROL_ON);
	greyed->SetEnabled(false);
	options->AddChild(greyed);
	// With no label and a frame of 15 x 15 pixels, only the check mark's own square is left to
	// draw.
	options->AddChild(new BCheckBox(BRect(10, 80, 24, 94), "bare", nullptr, nullptr));
	const char* radios[] = { "Removable", "Shared", "Any volume" };
	for (int i = 0; i < 3; i++) {
		// The rows lie 20 apart, at 20, 40 and 60, and the disabled button below carries on at 80.
		BRadioButton* radio = new BRadioButton(
		    BRect(230, 20 + i * 20, 350, 34 + i * 20), radios[i], radios[i], nullptr);
		if (i == 1)
			radio->SetValue(B_CONTROL_ON);
		options->AddChild(radio);
	}
	BRadioButton* dim = new BRadioButton(BRect(230, 80, 350, 94), "dim", "Unavailable", nullptr);
	dim->SetEnabled(false);
	options->AddChild(dim);

	const alignment aligns[] = { B_ALIGN_LEFT, B_ALIGN_CENTER, B_ALIGN_RIGHT };
	const char* texts[] = { "Left aligned", "Centred", "Right aligned" };
	for (int i = 0; i < 3; i++) {
		// Three equal columns, starting at x 10, 190 and 370. With equal widths, the alignment
		// alone decides where each text sits.
		BStringView* s
		    = new BStringView(BRect(10 + i * 180, 150, 180 + i * 180, 164), texts[i], texts[i]);
		s->SetAlignment(aligns[i]);
		fPanel->AddChild(s);
	}

	LinesView* lines = new LinesView(BRect(12, 180, 180, 270), "lines");
	BScrollView* scroll = new BScrollView(
	    "scroll", lines, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true, B_FANCY_BORDER);
	// The range says how far the bar can scroll, and the proportion how much of the track the
	// thumb fills. Both are set by hand here, not worked out from the lines drawn.
	scroll->ScrollBar(B_VERTICAL)->SetRange(0, 170);
	scroll->ScrollBar(B_VERTICAL)->SetProportion(0.4f);
	scroll->ScrollBar(B_HORIZONTAL)->SetRange(0, 100);
	scroll->ScrollBar(B_HORIZONTAL)->SetProportion(0.6f);
	fPanel->AddChild(scroll);
	LinesView* plainLines = new LinesView(BRect(211, 181, 340, 284), "plain_lines");
	BScrollView* plainScroll = new BScrollView(
	    "plain_scroll", plainLines, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_PLAIN_BORDER);
	// An empty range leaves nothing to scroll, which gives the image a bar without a thumb.
	plainScroll->ScrollBar(B_VERTICAL)->SetRange(0, 0);
	fPanel->AddChild(plainScroll);

	BBox* plainBox = new BBox(BRect(370, 180, 550, 230), "plain_box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
	    B_WILL_DRAW, B_PLAIN_BORDER);
	plainBox->AddChild(new BStringView(BRect(10, 15, 170, 29), "in_plain", "In a plain box"));
	fPanel->AddChild(plainBox);
	BBox* viewLabelled = new BBox(BRect(370, 240, 550, 290), "view_label");
	viewLabelled->SetLabel(
	    new BCheckBox(BRect(0, 0, 120, 14), "label_check", "Labelled by a view", nullptr));
	fPanel->AddChild(viewLabelled);

	BTabView* tabs = new BTabView(BRect(10, 300, 340, 410), "tabs");
	const char* pages[] = { "Files", "Libraries", "Applications" };
	for (const char* name : pages) {
		BView* page = new BView(BRect(0, 0, 320, 80), name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		page->SetViewColor(216, 216, 216);
		page->AddChild(new BCheckBox(BRect(10, 10, 300, 24), (std::string(name) + "_check").c_str(),
		    "Abort Install if Selected Shared Libraries are not Present", nullptr));
		// No tab object is passed, so the tab takes its label from the page's name.
		tabs->AddTab(page);
	}
	fPanel->AddChild(tabs);

	BStatusBar* status = new BStatusBar(BRect(370, 305, 550, 340), "status", "Processing: ");
	status->SetMaxValue(4);
	// Update() adds to the current value: 0 + 3 of a maximum of 4 draws the bar three quarters
	// full.
	status->Update(3, "Ostrel", "3/4");
	fPanel->AddChild(status);

	// The focus is set before the window shows, so that both the saved image and the pixel scan
	// below find the mark.
	focused->MakeFocus(true);
	ShowAndWait(window);
	SaveShot(window, "controls.png");

	// The panel grey shows between the controls, and the focus mark is there.
	EXPECT_EQ(Str(PixelAt(window, BPoint(185, 100))), "216,216,216");
	bool marked = false;
	// The check box's frame is relative to its box. Adding the box's corner (190, 10) turns (10,
	// 40) into (200, 50), the position that PixelAt needs.
	BRect frame = options->ConvertToParent(focused->Frame());
	// Both loops stop at the first pixel in the focus colour. The scan proves that a mark exists
	// somewhere in the frame, not its shape or place.
	for (float y = frame.top; y <= frame.bottom && !marked; y++) {
		for (float x = frame.left; x <= frame.right && !marked; x++)
			marked = PixelAt(window, BPoint(x, y)) == keyboard_navigation_color();
	}
	EXPECT_TRUE(marked);
}

#include <ListView.h>
#include <MenuBar.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <StringItem.h>
#include <TextControl.h>
#include <TextView.h>

// The controls beside the other kits' views (menus, text and lists), as the
// project window combines them: one look across all of them.
TEST_F(ControlsTest, ControlsBesideTheOtherKitsViews)
{
	MessageWindow* window = NewWindow(420, 260, "Together");
	BMenuBar* bar = new BMenuBar(BRect(0, 0, 419, 18), "menubar");
	BMenu* file = new BMenu("File");
	file->AddItem(new BMenuItem("Close", new BMessage('clos'), 'W'));
	bar->AddItem(file);
	bar->AddItem(new BMenu("Edit"));
	fPanel->AddChild(bar);

	BBox* frame = new BBox(BRect(10, 30, 110, 250), "item_frame");
	// An inset of 2 on each side keeps the list off the box's border lines, which it would
	// otherwise paint over.
	BListView* list = new BListView(frame->Bounds().InsetByCopy(2, 2), "items");
	const char* topics[] = { "About", "License", "Installation", "Requirements", "Options" };
	for (const char* topic : topics)
		list->AddItem(new BStringItem(topic));
	frame->AddChild(list);
	fPanel->AddChild(frame);

	BBox* pane = new BBox(BRect(120, 25, 410, 250), "About");
	pane->SetLabel("About");
	fPanel->AddChild(pane);
	pane->AddChild(
	    new BTextControl(BRect(10, 20, 270, 38), "app_name", "Application", "Ostrel", nullptr));
	BPopUpMenu* menu = new BPopUpMenu("sound");
	menu->AddItem(new BMenuItem("None", nullptr));
	menu->AddItem(new BMenuItem("Chime", nullptr));
	// The marked item is the one whose label the menu field shows as its current choice.
	menu->ItemAt(0)->SetMarked(true);
	pane->AddChild(new BMenuField(BRect(10, 45, 270, 63), "sound", "Sound", menu));
	// The second rectangle is the text area in the view's own coordinates. It ends at 244 in a
	// view whose bounds end at 248, so lines wrap 4 pixels before the edge.
	BTextView* text = new BTextView(BRect(12, 75, 260, 150), "license", BRect(2, 2, 244, 71),
	    B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE);
	text->SetText("Copyright (c) the company. All rights reserved. This text wraps at "
	              "the right edge of the view.");
	pane->AddChild(
	    new BScrollView("license_scroll", text, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));
	pane->AddChild(new BCheckBox(BRect(10, 165, 200, 179), "preview", "Preview", nullptr));
	BButton* save = new BButton(BRect(10, 190, 120, 204), "save", "Save As Default", nullptr);
	pane->AddChild(save);
	save->MakeDefault(true);

	ShowAndWait(window);
	// The window is running by now, so the selection and the focus are changed under its lock. The
	// wait after the unlock lets the redraw finish before the image is saved.
	ASSERT_TRUE(window->Lock());
	list->Select(0);
	text->MakeFocus(true);
	window->Unlock();
	ASSERT_TRUE(vn_test::WaitForIdle());
	SaveShot(window, "together.png");
	// x 115 lies between the list's box, which ends at 110, and the pane, which starts at 120.
	EXPECT_EQ(Str(PixelAt(window, BPoint(115, 100))), "216,216,216");

	// A list does not own its rows.
	ASSERT_TRUE(window->Lock());
	// The pointers are collected first because an emptied list can no longer name its rows.
	// Deleting comes last, when the list can't draw a row that is gone.
	std::vector<BListItem*> rows;
	for (int32 i = 0; i < list->CountItems(); i++)
		rows.push_back(list->ItemAt(i));
	list->MakeEmpty();
	window->Unlock();
	for (BListItem* row : rows)
		delete row;
}
