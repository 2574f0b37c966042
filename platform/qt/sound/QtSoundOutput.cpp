/*
 * Plays sound by pulling float frames from a caller's fill function, either into a QAudioSink on
 * the default output device or into a plain thread that drops them. Work on the Qt sink runs on
 * one shared audio thread, made on first use, while the calling thread waits for it. sThread and
 * sContext are shared by all outputs and guarded by sThreadLock. The caller owns what OpenOutput
 * returns and must keep the cookie valid until CloseOutput has returned.
 */
#include "SoundModuleParts.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace vn_qt {

namespace {

	// Pulls frames from the fill function and hands them to the sink in the
	// sample format the device took.
	class PullDevice : public QIODevice {
	public:
		PullDevice(SoundFillFunc fill, void* cookie, uint32 channels, bool asInt16) :
		    fFill(fill),
		    fCookie(cookie),
		    fChannels(channels),
		    fInt16(asInt16)
		{
		}

		bool
		isSequential() const override
		{
			return true;
		}
		qint64
		bytesAvailable() const override
		{
			// The stream has no end, so a fixed amount is reported; a reader that asks first does
			// not take the source for empty.
			return 1 << 20;
		}

	protected:
		// Delivers whole frames only. With 2 channels of int16 a frame is 4 bytes, so a request
		// for 1023 bytes gives 255 frames and returns 1020.
		qint64
		readData(char* data, qint64 maxSize) override
		{
			size_t sampleBytes = fInt16 ? 2 : 4;
			size_t frameBytes = sampleBytes * fChannels;
			size_t frames = size_t(maxSize) / frameBytes;
			if (frames == 0)
				return 0;
			// Float samples are written straight into the sink's buffer, without a copy and
			// without clamping.
			if (!fInt16) {
				fFill(fCookie, reinterpret_cast<float*>(data), frames);
				return qint64(frames * frameBytes);
			}
			fScratch.resize(frames * fChannels);
			fFill(fCookie, fScratch.data(), frames);
			int16* out = reinterpret_cast<int16*>(data);
			for (size_t i = 0; i < fScratch.size(); i++) {
				// Without the clamp a sample of 2.0 would become 65534, which int16 cannot hold.
				// Full scale maps to 32767 and -32767.
				float v = std::clamp(fScratch[i], -1.0f, 1.0f);
				out[i] = int16(v * 32767.0f);
			}
			return qint64(frames * frameBytes);
		}
		qint64
		writeData(const char*, qint64) override
		{
			return -1;
		}

	private:
		SoundFillFunc fFill;
		void* fCookie;
		uint32 fChannels;
		bool fInt16;
		std::vector<float> fScratch;
	};

	// The audio thread: made on first use, stopped when the application object goes.
	QThread* sThread = nullptr;
	QObject* sContext = nullptr;
	std::mutex sThreadLock;

	// Runs as a post routine of the application object. The thread must have ended before the
	// context living in it is deleted. The lock is held during the wait, so work running on the
	// audio thread must not take it.
	void
	StopAudioThread()
	{
		std::lock_guard<std::mutex> guard(sThreadLock);
		if (sThread == nullptr)
			return;
		sThread->quit();
		sThread->wait();
		delete sContext;
		delete sThread;
		sContext = nullptr;
		sThread = nullptr;
	}

	QObject*
	AudioContext()
	{
		std::lock_guard<std::mutex> guard(sThreadLock);
		if (sThread != nullptr)
			return sContext;
		if (QCoreApplication::instance() == nullptr)
			return nullptr;
		sThread = new QThread;
		sThread->setObjectName(QStringLiteral("sound player"));
		sContext = new QObject;
		// From here on, work invoked through sContext runs in the event loop of sThread.
		sContext->moveToThread(sThread);
		sThread->start();
		qAddPostRoutine(StopAudioThread);
		return sContext;
	}

	// Runs work on the audio thread and waits for it.
	template <typename Work>
	void
	RunOnAudioThread(QObject* context, Work work)
	{
		// A blocking call queued to the current thread would wait for itself forever, so work
		// already on the audio thread runs directly.
		if (QThread::currentThread() == context->thread())
			work();
		else
			QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
	}

} // namespace

// One open stream. Either silent is set, or sink, device and context are; CloseOutput tells the
// two kinds apart by silent.
class SoundOutput {
public:
	QAudioSink* sink = nullptr;
	PullDevice* device = nullptr;
	QObject* context = nullptr;
	// The silent output: a thread that takes frames at the real rate.
	std::thread* silent = nullptr;
	std::atomic<bool> stop { false };
};

namespace {

	// VARNOOK_AUDIO_OUTPUT=null stands in a silent device (for tests of playing).
	bool
	UseSilentOutput()
	{
		const char* choice = getenv("VARNOOK_AUDIO_OUTPUT");
		return choice != nullptr && strcmp(choice, "null") == 0;
	}

	SoundOutput*
	OpenSilentOutput(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie)
	{
		SoundOutput* output = new SoundOutput;
		output->silent = new std::thread([output, frameRate, channels, fill, cookie] {
			// A hundredth of a second of frames per turn: 44100 gives 441. Rates below 100 would
			// give 0, hence the minimum of one.
			const size_t frames = std::max<size_t>(1, size_t(frameRate / 100));
			std::vector<float> buffer(frames * channels);
			while (!output->stop.load()) {
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
				fill(cookie, buffer.data(), frames);
			}
		});
		return output;
	}

} // namespace

namespace module {

bool
HaveDevice()
{
	if (UseSilentOutput())
		return true;
	QObject* context = AudioContext();
	if (context == nullptr)
		return false;
	bool have = false;
	RunOnAudioThread(context, [&have] { have = !QMediaDevices::defaultAudioOutput().isNull(); });
	return have;
}

SoundOutput*
OpenOutput(float frameRate, uint32 channels, SoundFillFunc fill, void* cookie)
{
	// The negated comparison also refuses NaN, for which every ordered comparison is false.
	if (fill == nullptr || !(frameRate >= 1.0f) || frameRate > 768000.0f || channels == 0
	    || channels > 32)
		return nullptr;
	if (UseSilentOutput())
		return OpenSilentOutput(frameRate, channels, fill, cookie);
	QObject* context = AudioContext();
	if (context == nullptr)
		return nullptr;
	SoundOutput* output = nullptr;
	RunOnAudioThread(context, [&] {
		QAudioDevice device = QMediaDevices::defaultAudioOutput();
		if (device.isNull())
			return;
		QAudioFormat format;
		format.setSampleRate(int(frameRate + 0.5f));
		format.setChannelCount(int(channels));
		format.setSampleFormat(QAudioFormat::Float);
		bool asInt16 = false;
		// Float is preferred because it needs no conversion; int16 is the fallback, and a device
		// that takes neither leaves output null.
		if (!device.isFormatSupported(format)) {
			format.setSampleFormat(QAudioFormat::Int16);
			asInt16 = true;
			if (!device.isFormatSupported(format))
				return;
		}
		output = new SoundOutput;
		output->context = context;
		output->device = new PullDevice(fill, cookie, channels, asInt16);
		output->device->open(QIODevice::ReadOnly);
		output->sink = new QAudioSink(device, format);
		output->sink->start(output->device);
		if (output->sink->error() != QAudio::NoError) {
			output->sink->stop();
			delete output->sink;
			delete output->device;
			delete output;
			output = nullptr;
		}
	});
	return output;
}

void
CloseOutput(SoundOutput* output)
{
	if (output == nullptr)
		return;
	if (output->silent != nullptr) {
		output->stop.store(true);
		// The thread reads stop and the fill function through this record, so it must have ended
		// before the record is deleted. One last fill may still happen after stop is set.
		output->silent->join();
		delete output->silent;
		delete output;
		return;
	}
	{
		// After the application object went, the audio thread is gone with
		// its streams; only the record is left.
		std::lock_guard<std::mutex> guard(sThreadLock);
		if (sContext != output->context) {
			delete output;
			return;
		}
	}
	// Torn down on the thread that created them, the sink before the device it pulls from.
	RunOnAudioThread(output->context, [output] {
		output->sink->stop();
		delete output->sink;
		delete output->device;
	});
	delete output;
}

} // namespace module

} // namespace vn_qt
