#include "QtFilePanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSortFilterProxyModel>

#include <FilePanel.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Window.h>

#include "QtFont.h"
#include "QtKitStyle.h"
#include "WindowPort.h"
#include "WindowWidget.h"

namespace vn_gui {

namespace {

	bool
	IsAncestorOrSelf(const QString& ancestor, const QString& path)
	{
		if (ancestor == path)
			return true;
		QString prefix = ancestor.endsWith('/') ? ancestor : ancestor + '/';
		return path.startsWith(prefix);
	}

	// Lets the panel's filter decide which files the dialog lists. The folder
	// shown, its ancestors and every folder in it always pass, so the dialog
	// can always show where it is and go elsewhere.
	class FilterModel : public QSortFilterProxyModel {
	public:
		explicit FilterModel(BFilePanel* panel) :
		    fPanel(panel)
		{
		}

		void
		SetCurrent(const QString& folder)
		{
			fCurrent = QDir::cleanPath(folder);
			invalidateFilter();
		}

		void
		Refilter()
		{
			invalidateFilter();
		}

	protected:
		bool
		filterAcceptsRow(int row, const QModelIndex& parent) const override
		{
			QFileSystemModel* files = qobject_cast<QFileSystemModel*>(sourceModel());
			if (files == nullptr)
				return true;
			QModelIndex index = files->index(row, 0, parent);
			QString path = files->filePath(index);
			if (path.isEmpty() || IsAncestorOrSelf(path, fCurrent))
				return true;
			// Folders (and volumes, and links to them) are the way to other
			// files: always listed, whatever the filter says about them.
			// Choosing one is still up to the filter.
			if (files->isDir(index))
				return true;
			return fPanel->vn_Accepts(path.toUtf8().constData());
		}

	private:
		BFilePanel* fPanel;
		QString fCurrent;
	};

	// The widget-based dialog, living inside the panel's window. Its confirm
	// and cancel buttons (and Enter and Escape) end in the panel's own choice
	// path instead of closing the dialog.
	class PanelDialog : public QFileDialog {
	public:
		PanelDialog(BFilePanel* panel) :
		    QFileDialog(nullptr),
		    fPanel(panel)
		{
		}

		void
		accept() override
		{
			HideCompletion();
			std::string typed = TypedText();
			std::string shown = directory().absolutePath().toStdString();
			if (fPanel->PanelMode() == B_SAVE_PANEL) {
				// The name field holds one name, taken exactly as typed;
				// the dialog's own reading would split quoted text into
				// several names.
				if (typed.empty())
					return;
				std::string folder;
				std::string name;
				BFilePanel::vn_SplitTyped(shown, typed, &folder, &name);
				QFileInfo info(QString::fromStdString(name.empty() ? folder : folder + "/" + name));
				if (info.isDir()) {
					// A typed folder name opens that folder.
					Enter(info.absoluteFilePath());
					if (QLineEdit* edit = NameEdit())
						edit->clear();
					return;
				}
				ConfirmSave(folder, name, nullptr);
				return;
			}
			std::vector<std::string> paths;
			// A typed name that exists is that one entry, quotes and all;
			// otherwise the dialog's selection (several quoted names).
			std::string literal = LiteralPath(typed);
			if (!literal.empty())
				paths.push_back(literal);
			else {
				for (const QString& file : selectedFiles())
					paths.push_back(QFileInfo(file).absoluteFilePath().toStdString());
			}
			if (paths.size() == 1 && QFileInfo(QString::fromStdString(paths[0])).isDir()
			    && (fPanel->NodeFlavors() & B_DIRECTORY_NODE) == 0) {
				Enter(QString::fromStdString(paths[0]));
				if (QLineEdit* edit = NameEdit())
					edit->clear();
				return;
			}
			Confirm(paths, nullptr);
		}

		QLineEdit*
		NameEdit() const
		{
			return findChild<QLineEdit*>("fileNameEdit");
		}

		std::string
		TypedText() const
		{
			QLineEdit* edit = NameEdit();
			return edit != nullptr ? edit->text().toStdString() : std::string();
		}

		/// The existing entry the typed text names as it stands, or "".
		std::string
		LiteralPath(const std::string& typed) const
		{
			if (typed.empty())
				return std::string();
			std::string folder;
			std::string name;
			BFilePanel::vn_SplitTyped(
			    directory().absolutePath().toStdString(), typed, &folder, &name);
			std::string path = name.empty() ? folder : folder + "/" + name;
			QFileInfo info(QString::fromStdString(path));
			return info.exists() ? info.absoluteFilePath().toStdString() : std::string();
		}

		/// Closes the name field's completion list (a pop-up of its own
		/// that would keep the keyboard once the panel is gone).
		void
		HideCompletion()
		{
			QLineEdit* edit = NameEdit();
			if (edit != nullptr && edit->completer() != nullptr
			    && edit->completer()->popup() != nullptr)
				edit->completer()->popup()->hide();
		}

		bool
		CompletionShown() const
		{
			QLineEdit* edit = NameEdit();
			return edit != nullptr && edit->completer() != nullptr
			    && edit->completer()->popup() != nullptr
			    && edit->completer()->popup()->isVisible();
		}

		/// The dialog greys its button by its own reading of the name
		/// field; a name typed exactly is what counts here.
		void
		UpdateAcceptButton()
		{
			QDialogButtonBox* box = findChild<QDialogButtonBox*>("buttonBox");
			if (box == nullptr)
				return;
			QPushButton* button = box->button(fPanel->PanelMode() == B_SAVE_PANEL
			        ? QDialogButtonBox::Save
			        : QDialogButtonBox::Open);
			std::string typed = TypedText();
			if (button == nullptr || typed.empty())
				return;
			if (fPanel->PanelMode() == B_SAVE_PANEL || !LiteralPath(typed).empty())
				button->setEnabled(true);
		}

		void
		reject() override
		{
			HideCompletion();
			fPanel->vn_Cancel();
		}

		/// The end of every confirmation of an open panel.
		bool
		Confirm(const std::vector<std::string>& paths, std::string* why)
		{
			std::string reason;
			bool done = fPanel->vn_Choose(paths, &reason);
			if (!done)
				QApplication::beep();
			if (why != nullptr)
				*why = reason;
			return done;
		}

		/// The end of every confirmation of a save panel.
		bool
		ConfirmSave(const std::string& folder, const std::string& name, std::string* why)
		{
			std::string reason;
			bool done = fPanel->vn_ChooseSave(folder, name, &reason);
			if (!done)
				QApplication::beep();
			if (why != nullptr)
				*why = reason;
			return done;
		}

		void
		Enter(const QString& folder)
		{
			fFilter->SetCurrent(folder);
			setDirectory(folder);
		}

		FilterModel* fFilter = nullptr;

	protected:
		// Enter in the name field confirms what was typed, whatever the
		// dialog made of it (it greys its button for a quoted name).
		bool
		eventFilter(QObject* object, QEvent* event) override
		{
			if (object == NameEdit() && event->type() == QEvent::KeyPress) {
				QKeyEvent* key = static_cast<QKeyEvent*>(event);
				if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
				    && !CompletionShown() && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
					accept();
					return true;
				}
			}
			return QFileDialog::eventFilter(object, event);
		}

		// Tab and Shift+Tab move between the dialog's own widgets (the window
		// around it keeps Tab for its views).
		bool
		focusNextPrevChild(bool next) override
		{
			QWidget* start = QApplication::focusWidget();
			if (start == nullptr || !isAncestorOf(start))
				return QFileDialog::focusNextPrevChild(next);
			QWidget* candidate = start;
			do {
				candidate
				    = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
				if (candidate != start && isAncestorOf(candidate) && candidate->isVisibleTo(this)
				    && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus) != 0) {
					candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
					return true;
				}
			} while (candidate != start && candidate != nullptr);
			return false;
		}

	private:
		BFilePanel* fPanel;
	};

	// Keeps the dialog filling the window below the menu bar.
	class ResizeWatcher : public QObject {
	public:
		ResizeWatcher(QWidget* dialog) :
		    fDialog(dialog)
		{
		}

		void
		WatchPopUp(QWidget* popup)
		{
			fPopup = popup;
			popup->installEventFilter(this);
		}

		void
		SetTop(int top)
		{
			fTop = top;
		}

		void
		Place(QWidget* window)
		{
			if (fDialog != nullptr)
				fDialog->setGeometry(
				    0, fTop, window->width(), std::max(0, window->height() - fTop));
		}

	protected:
		bool
		eventFilter(QObject* object, QEvent* event) override
		{
			if (event->type() == QEvent::Resize && object != fPopup) {
				if (QWidget* window = qobject_cast<QWidget*>(object))
					Place(window);
			}
			// The completion list may come back once a folder is read: not
			// while the panel's window is hidden.
			if (event->type() == QEvent::Show && fPopup != nullptr && object == fPopup
			    && (fDialog == nullptr || !fDialog->isVisible() || !fDialog->window()->isVisible()))
				QMetaObject::invokeMethod(fPopup, "hide", Qt::QueuedConnection);
			// However the panel's window goes away, the name field's
			// completion list goes with it.
			if ((event->type() == QEvent::Hide || event->type() == QEvent::Close)
			    && object != fPopup) {
				if (PanelDialog* dialog = dynamic_cast<PanelDialog*>(fDialog.data()))
					dialog->HideCompletion();
			}
			return false;
		}

	private:
		QPointer<QWidget> fDialog;
		QPointer<QWidget> fPopup;
		int fTop = 0;
	};

} // namespace

struct QtFilePanel::Impl {
	BFilePanel* panel = nullptr;
	BWindow* window = nullptr;
	QPointer<PanelDialog> dialog;
	FilterModel* filter = nullptr;
	ResizeWatcher* watcher = nullptr;
	QPointer<QWidget> host;
};

QtFilePanel::QtFilePanel(BFilePanel* panel, BWindow* window) :
    fImpl(new Impl)
{
	fImpl->panel = panel;
	fImpl->window = window;
	// Without a display there is no dialog; the panel then lists and shows nothing.
	if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
		return;

	PanelDialog* dialog = new PanelDialog(panel);
	dialog->setOption(QFileDialog::DontUseNativeDialog, true);
	dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
	dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
	dialog->setViewMode(QFileDialog::List);
	dialog->setSizeGripEnabled(false);
	if (panel->PanelMode() == B_SAVE_PANEL) {
		dialog->setAcceptMode(QFileDialog::AcceptSave);
		dialog->setFileMode(QFileDialog::AnyFile);
	} else {
		dialog->setAcceptMode(QFileDialog::AcceptOpen);
		dialog->setFileMode(QFileDialog::ExistingFile);
	}

	// The panel's filter and its "Format" menu take the place of the dialog's
	// own type choice.
	for (const char* name : { "fileTypeCombo", "fileTypeLabel" }) {
		if (QWidget* widget = dialog->findChild<QWidget*>(name))
			widget->hide();
	}

	// The look of our own controls: grey panel, flat bevels, the kit's
	// fonts and icons.
	KitStyle::Apply(dialog);
	dialog->setAutoFillBackground(true);
	if (be_plain_font != nullptr)
		dialog->setFont(QtFontFor(*be_plain_font));

	FilterModel* filter = new FilterModel(panel);
	filter->setParent(dialog);
	dialog->setProxyModel(filter);
	dialog->fFilter = filter;
	QObject::connect(dialog, &QFileDialog::directoryEntered, filter,
	    [filter](const QString& folder) { filter->SetCurrent(folder); });

	if (QLineEdit* edit = dialog->NameEdit()) {
		edit->installEventFilter(dialog);
		// Connected after the dialog's own handler, so this has the last word.
		QObject::connect(
		    edit, &QLineEdit::textChanged, dialog, [dialog]() { dialog->UpdateAcceptButton(); });
	}

	fImpl->dialog = dialog;
	fImpl->filter = filter;
	fImpl->watcher = new ResizeWatcher(dialog);
	fImpl->watcher->setParent(dialog);
	if (QLineEdit* edit = dialog->NameEdit()) {
		if (edit->completer() != nullptr && edit->completer()->popup() != nullptr)
			fImpl->watcher->WatchPopUp(edit->completer()->popup());
	}
}

QtFilePanel::~QtFilePanel()
{
	if (fImpl->dialog == nullptr)
		return;
	if (fImpl->host != nullptr && fImpl->watcher != nullptr)
		fImpl->host->removeEventFilter(fImpl->watcher);
	delete fImpl->dialog.data();
}

void
QtFilePanel::Attach(float topInset)
{
	PanelDialog* dialog = fImpl->dialog;
	if (dialog == nullptr || fImpl->window->vn_Port() == nullptr)
		return;
	QWidget* host = fImpl->window->vn_Port()->Widget();
	if (host == nullptr)
		return;
	fImpl->watcher->SetTop(int(topInset));
	if (fImpl->host != host) {
		if (fImpl->host != nullptr)
			fImpl->host->removeEventFilter(fImpl->watcher);
		dialog->setParent(host, Qt::Widget);
		host->installEventFilter(fImpl->watcher);
		fImpl->host = host;
	}
	fImpl->watcher->Place(host);
	dialog->show();
	if (QLineEdit* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
		edit->setFocus(Qt::OtherFocusReason);
}

void
QtFilePanel::SetDirectory(const char* path)
{
	if (fImpl->dialog == nullptr)
		return;
	fImpl->dialog->Enter(QString::fromUtf8(path));
}

std::string
QtFilePanel::Directory() const
{
	if (fImpl->dialog == nullptr)
		return std::string();
	return fImpl->dialog->directory().absolutePath().toStdString();
}

void
QtFilePanel::SetSaveText(const char* text)
{
	if (fImpl->dialog == nullptr)
		return;
	fImpl->dialog->selectFile(QString::fromUtf8(text));
	// The dialog would read quotes in the text as several names.
	if (QLineEdit* edit = fImpl->dialog->NameEdit())
		edit->setText(QString::fromUtf8(text));
}

std::string
QtFilePanel::SaveText() const
{
	if (fImpl->dialog == nullptr)
		return std::string();
	if (QLineEdit* edit = fImpl->dialog->findChild<QLineEdit*>("fileNameEdit"))
		return edit->text().toStdString();
	return std::string();
}

void
QtFilePanel::SetAcceptLabel(const char* label)
{
	if (fImpl->dialog != nullptr)
		fImpl->dialog->setLabelText(QFileDialog::Accept, QString::fromUtf8(label));
}

void
QtFilePanel::SetCancelLabel(const char* label)
{
	if (fImpl->dialog != nullptr)
		fImpl->dialog->setLabelText(QFileDialog::Reject, QString::fromUtf8(label));
}

void
QtFilePanel::SetMultiple(bool multiple)
{
	if (fImpl->dialog != nullptr && fImpl->panel->PanelMode() == B_OPEN_PANEL)
		fImpl->dialog->setFileMode(
		    multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

void
QtFilePanel::Refresh()
{
	// The filter lives and dies with the dialog.
	if (fImpl->dialog != nullptr)
		fImpl->filter->Refilter();
}

std::vector<std::string>
QtFilePanel::ListedNames() const
{
	std::vector<std::string> names;
	FilterModel* filter = fImpl->filter;
	if (filter == nullptr || fImpl->dialog == nullptr)
		return names;
	QFileSystemModel* files = qobject_cast<QFileSystemModel*>(filter->sourceModel());
	if (files == nullptr)
		return names;
	QModelIndex source = files->index(fImpl->dialog->directory().absolutePath());
	if (files->canFetchMore(source))
		files->fetchMore(source);
	QModelIndex root = filter->mapFromSource(source);
	for (int row = 0; row < filter->rowCount(root); row++)
		names.push_back(filter->index(row, 0, root).data().toString().toStdString());
	return names;
}

bool
QtFilePanel::Confirm(const std::vector<std::string>& paths, std::string* why)
{
	if (fImpl->dialog == nullptr)
		return false;
	// Show the folder of the entries and select them, as the user would
	// before pressing the button.
	if (!paths.empty()) {
		QFileInfo first(QString::fromStdString(paths[0]));
		fImpl->dialog->Enter(first.absolutePath());
		if (paths.size() == 1)
			fImpl->dialog->selectFile(first.fileName());
	}
	return fImpl->dialog->Confirm(paths, why);
}

bool
QtFilePanel::ConfirmSave(const std::string& folder, const std::string& name, std::string* why)
{
	if (fImpl->dialog == nullptr)
		return false;
	fImpl->dialog->Enter(QString::fromStdString(folder));
	fImpl->dialog->selectFile(QString::fromStdString(name));
	return fImpl->dialog->ConfirmSave(folder, name, why);
}

void
QtFilePanel::Cancel()
{
	if (fImpl->dialog != nullptr)
		fImpl->dialog->reject();
}

bool
QtFilePanel::TypeName(const std::string& text, bool confirm)
{
	PanelDialog* dialog = fImpl->dialog;
	QLineEdit* edit = dialog != nullptr ? dialog->NameEdit() : nullptr;
	if (edit == nullptr || !edit->isVisible())
		return false;
	edit->setFocus(Qt::OtherFocusReason);
	QString all = QString::fromStdString(text);
	for (int i = 0; i < all.size(); i++) {
		int length = all.at(i).isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
		QString one = all.mid(i, length);
		i += length - 1;
		int key = one.size() == 1 && one.at(0).unicode() < 0x80 ? one.at(0).toUpper().unicode()
		                                                         : int(Qt::Key_unknown);
		QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
		QCoreApplication::sendEvent(edit, &press);
		QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
		QCoreApplication::sendEvent(edit, &release);
	}
	if (confirm) {
		// An open pop-up (the completion list) has the keyboard.
		QWidget* target = QApplication::activePopupWidget();
		if (target == nullptr)
			target = edit;
		QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
		QCoreApplication::sendEvent(target, &press);
		if (QWidget* still = QApplication::activePopupWidget() == target ? target : edit) {
			QKeyEvent release(
			    QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
			QCoreApplication::sendEvent(still, &release);
		}
	}
	return true;
}

bool
QtFilePanel::SaveImage(const char* path)
{
	QWidget* host = fImpl->host;
	if (host == nullptr || path == nullptr)
		return false;
	return host->grab().save(QString::fromUtf8(path), "PNG");
}

} // namespace vn_gui
