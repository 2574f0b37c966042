/*
 * Covers decoding WAV files, refusing bad input, and how the players behave when there is no audio
 * device. LoadSound turns a path into a BSound whose reference the test gives back with
 * ReleaseRef. One test watches the process's loaded libraries and so relies on no sound having
 * been created before it in the same process. The device tests run twice, with and without a
 * display connection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <Entry.h>
#include <GuiPrivate.h>
#include <SimpleGameSound.h>
#include <Sound.h>
#include <SoundPlayer.h>

#include "TestEnvironment.h"
#include "WavWriter.h"

namespace {

// The caller owns the returned reference and must look at InitCheck, since a sound object comes
// back even when loading failed.
BSound*
LoadSound(const std::string& path)
{
	entry_ref ref;
	EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	return new BSound(&ref, true);
}

// Whether a library whose file name holds name is loaded in this process.
bool
Loaded(const char* name)
{
	// Linux lists the mapped files of the process here, one mapping to a line. A substring search
	// also matches names that carry a version suffix.
	std::ifstream maps("/proc/self/maps");
	std::string line;
	while (std::getline(maps, line)) {
		if (line.find(name) != std::string::npos)
			return true;
	}
	return false;
}

} // namespace

// The sound libraries stay out of a program until its first sound, so that
// it starts without them.
TEST(SoundTest, TheSoundLibrariesLoadWithTheFirstSound)
{
	// Has to come before the first BSound: a library that is already mapped would fail this check.
	for (const char* name : { "varnook-sound.so", "libQt6Multimedia", "libsndfile" })
		EXPECT_FALSE(Loaded(name)) << name;
	std::string path = VarnookTest::WriteFile("tone.wav", MediaTest::MakeWav(22050, 1, 220));
	BSound* sound = LoadSound(path);
	EXPECT_EQ(sound->InitCheck(), B_OK);
	for (const char* name : { "varnook-sound.so", "libQt6Multimedia", "libsndfile" })
		EXPECT_TRUE(Loaded(name)) << name;
	sound->ReleaseRef();
}

TEST(SoundTest, WavFileDecodes)
{
	std::string path = VarnookTest::WriteFile("tone.wav", MediaTest::MakeWav(22050, 2, 2205));
	BSound* sound = LoadSound(path);
	ASSERT_EQ(sound->InitCheck(), B_OK);
	const media_raw_audio_format& format = sound->Format();
	EXPECT_EQ(format.frame_rate, 22050.0f);
	EXPECT_EQ(format.channel_count, 2u);
	EXPECT_EQ(format.format, uint32(media_raw_audio_format::B_AUDIO_SHORT));
	EXPECT_EQ(format.byte_order, uint32(B_MEDIA_HOST_ENDIAN));
	// Frames times channels times bytes per sample: 2205 * 2 * 2 = 8820 bytes.
	EXPECT_EQ(sound->Size(), off_t(2205 * 2 * 2));
	// 2205 frames at 22050 per second are a tenth of a second, given in microseconds.
	EXPECT_EQ(sound->Duration(), bigtime_t(100000));
	// The samples are the file's.
	int16 first[4];
	size_t used = 0;
	ASSERT_TRUE(sound->GetDataAt(0, first, sizeof(first), &used));
	EXPECT_EQ(used, sizeof(first));
	// Samples are interleaved, so these two are the channels of the first frame.
	EXPECT_EQ(first[0], -10000);
	EXPECT_EQ(first[1], -9000);
	// The offset equal to the size is already past the last byte, so there is nothing to read.
	EXPECT_FALSE(sound->GetDataAt(sound->Size(), first, sizeof(first), &used));
	EXPECT_FALSE(sound->ReleaseRef());
}

TEST(SoundTest, FilesThatAreNoSoundsStayUnloaded)
{
	// A valid file to cut from. Its first 12 bytes hold only the RIFF and WAVE marks and a length,
	// with no format or sample data.
	std::string wav = MediaTest::MakeWav(8000, 1, 100);
	struct Case {
		const char* name;
		std::string contents;
	} cases[] = {
		{ "garbage.wav", "this is not a sound at all, just text" },
		{ "empty.wav", "" },
		{ "header-only.wav", wav.substr(0, 12) },
	};
	for (const Case& c : cases) {
		BSound* sound = LoadSound(VarnookTest::WriteFile(c.name, c.contents));
		EXPECT_NE(sound->InitCheck(), B_OK) << c.name;
		EXPECT_EQ(sound->Size(), 0) << c.name;
		// A sound that failed to load is still a counted object and has to be released.
		sound->ReleaseRef();
	}
	entry_ref missing;
	// A ref names a directory and an entry in it, so making one succeeds although the file does
	// not exist. The failure appears when the sound is loaded.
	ASSERT_EQ(get_ref_for_path((VarnookTest::TestDir() + "/missing.wav").c_str(), &missing), B_OK);
	BSound* sound = new BSound(&missing, true);
	EXPECT_NE(sound->InitCheck(), B_OK);
	sound->ReleaseRef();
}

TEST(SoundTest, SoundsFromBadDataAreRefused)
{
	media_raw_audio_format format
	    = { 44100.0f, 2, media_raw_audio_format::B_AUDIO_SHORT, B_MEDIA_LITTLE_ENDIAN, 4096 };
	char data[16] = {};
	BSound* good = new BSound(data, sizeof(data), format);
	EXPECT_EQ(good->InitCheck(), B_OK);
	good->ReleaseRef();

	// The three bad formats are copies of the accepted one with a single field spoiled.
	media_raw_audio_format noChannels = format;
	noChannels.channel_count = 0;
	media_raw_audio_format badCode = format;
	badCode.format = 0x99;
	media_raw_audio_format noRate = format;
	noRate.frame_rate = 0;
	for (const media_raw_audio_format& bad : { noChannels, badCode, noRate }) {
		BSound* sound = new BSound(data, sizeof(data), bad);
		EXPECT_NE(sound->InitCheck(), B_OK);
		sound->ReleaseRef();
	}
	// A frame of two 16-bit channels takes four bytes, so three bytes do not hold even one.
	BSound* tooShort = new BSound(data, 3, format);
	EXPECT_NE(tooShort->InitCheck(), B_OK);
	tooShort->ReleaseRef();
}

// Runs the player calls with and without a display connection: tests have
// no audio device, so nothing plays and no call waits.
class SoundWithoutDeviceTest : public testing::TestWithParam<bool> { };

TEST_P(SoundWithoutDeviceTest, NothingPlaysAndNothingWaits)
{
	if (GetParam())
		vn_gui::EnsureDisplay();
	std::string path = VarnookTest::WriteFile("tone.wav", MediaTest::MakeWav(22050, 1, 22050));
	BSound* sound = LoadSound(path);
	ASSERT_EQ(sound->InitCheck(), B_OK);
	media_raw_audio_format format = sound->Format();
	{
		// The inner block destroys the player before the reference count is checked, so a
		// reference it had kept would show.
		BSoundPlayer player(&format, "test");
		ASSERT_EQ(player.InitCheck(), B_OK);
		// The player itself is usable; the missing device shows only when it is started.
		EXPECT_NE(player.Start(), B_OK);
		play_id id = player.StartPlaying(sound);
		EXPECT_LT(id, 0);
		EXPECT_FALSE(player.IsPlaying(id));
		EXPECT_FALSE(player.IsPlaying());
		// Waiting on the negative id of a failed start returns at once with success, so callers
		// need no check of their own before waiting.
		EXPECT_EQ(player.WaitForSound(id), B_OK);
		player.Stop();
	}
	EXPECT_EQ(sound->RefCount(), 1);
	sound->ReleaseRef();

	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
	BSimpleGameSound game(&ref);
	ASSERT_EQ(game.InitCheck(), B_OK);
	// Looping is a setting of the sound object and is kept although nothing can play.
	EXPECT_EQ(game.SetIsLooping(true), B_OK);
	EXPECT_TRUE(game.IsLooping());
	EXPECT_NE(game.StartPlaying(), B_OK);
	EXPECT_FALSE(game.IsPlaying());
	EXPECT_EQ(game.StopPlaying(), B_OK);
}

INSTANTIATE_TEST_SUITE_P(Display, SoundWithoutDeviceTest, testing::Values(false, true));

TEST(SoundTest, GameSoundOfABadFileFails)
{
	// The RIFF and WAVE marks stand at offsets 0 and 8 as in a real file, but no chunk follows, so
	// a check of the marks alone would accept it.
	std::string path = VarnookTest::WriteFile("bad.wav", "RIFF....WAVEnothing");
	BSimpleGameSound game(path.c_str());
	EXPECT_NE(game.InitCheck(), B_OK);
	EXPECT_NE(game.StartPlaying(), B_OK);
	EXPECT_FALSE(game.IsPlaying());
}
