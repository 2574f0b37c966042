// BFont's metrics, measured with the display's fonts. They need the display
// connection but no window.

#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_map>

#include <Font.h>
#include <GuiPrivate.h>

#include "QtFont.h"

namespace vn_gui {

namespace {

	// A device of 72 dots per inch, so that a point is a window pixel.
	QImage&
	MetricsDevice()
	{
		static QImage* sDevice = [] {
			QImage* image = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
			image->setDotsPerMeterX(qRound(72 / 0.0254));
			image->setDotsPerMeterY(qRound(72 / 0.0254));
			return image;
		}();
		return *sDevice;
	}

	typedef std::tuple<std::string, bool, bool, float> FontKey;

	struct CachedFont {
		QFont font;
		// Shared by the map's copies, freed with the cache at exit.
		std::shared_ptr<QFontMetricsF> metrics;
		// Widths measured already (windows measure the same labels again
		// and again); under sWidthLock.
		std::shared_ptr<std::unordered_map<std::string, float>> widths;
	};

	std::mutex sWidthLock;
	// Short texts only, and not without end.
	const size_t kMaxCachedText = 256;
	const size_t kMaxCachedWidths = 4096;

	std::map<FontKey, CachedFont>&
	Cache()
	{
		static std::map<FontKey, CachedFont> sCache;
		return sCache;
	}

	std::mutex sCacheLock;

	const CachedFont&
	Lookup(const BFont& font)
	{
		EnsureDisplay();
		// Entries are never removed, so a reference stays valid after unlocking.
		std::lock_guard<std::mutex> guard(sCacheLock);
		FontKey key(font.vn_DisplayFamily(), font.vn_DisplayBold(), font.vn_DisplayItalic(),
		    font.vn_DisplaySize());
		auto& cache = Cache();
		auto it = cache.find(key);
		if (it != cache.end())
			return it->second;
		QFont qfont(QString::fromUtf8(font.vn_DisplayFamily()));
		qfont.setPointSizeF(font.vn_DisplaySize());
		qfont.setBold(font.vn_DisplayBold());
		qfont.setItalic(font.vn_DisplayItalic());
		// Unhinted outlines keep widths the same at every scale factor.
		qfont.setHintingPreference(QFont::PreferNoHinting);
		qfont.setStyleStrategy(QFont::PreferAntialias);
		qfont.setKerning(true);
		CachedFont cached { qfont, std::make_shared<QFontMetricsF>(qfont, &MetricsDevice()),
			std::make_shared<std::unordered_map<std::string, float>>() };
		return cache.emplace(key, cached).first->second;
	}

} // namespace

QFont
QtFontFor(const BFont& font)
{
	return Lookup(font).font;
}

} // namespace vn_gui

float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	int32 n = 0;
	while (n < length && string[n] != '\0')
		n++;
	const vn_gui::CachedFont& cached = vn_gui::Lookup(*this);
	bool keep = size_t(n) <= vn_gui::kMaxCachedText;
	std::string text;
	if (keep) {
		text.assign(string, size_t(n));
		std::lock_guard<std::mutex> guard(vn_gui::sWidthLock);
		auto it = cached.widths->find(text);
		if (it != cached.widths->end())
			return it->second;
	}
	float width = float(cached.metrics->horizontalAdvance(QString::fromUtf8(string, n)));
	if (keep) {
		std::lock_guard<std::mutex> guard(vn_gui::sWidthLock);
		if (cached.widths->size() < vn_gui::kMaxCachedWidths)
			cached.widths->emplace(std::move(text), width);
	}
	return width;
}

void
BFont::GetHeight(font_height* height) const
{
	if (height == nullptr)
		return;
	const vn_gui::CachedFont& cached = vn_gui::Lookup(*this);
	height->ascent = float(cached.metrics->ascent());
	height->descent = float(cached.metrics->descent());
	height->leading = float(cached.metrics->leading());
}
