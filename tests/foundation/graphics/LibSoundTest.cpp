/*
 * Feeds short generated WAV files to LibSound and follows them through archiving, playback and the
 * listing of the sounds folder. IsProceeding tells whether a sound was loaded and IsPlaying
 * whether it is running now; after a failed load both stay false and Play does nothing. Playback
 * goes on after Play returns, so its end is found by polling. The audio output is chosen by an
 * environment variable of the whole process, so the test that sets it also has to clear it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <FindDirectory.h>
#include <LibSound.h>
#include <LibStringList.h>
#include <Message.h>
#include <NodeInfo.h>
#include <Path.h>
#include <TypeConstants.h>

#include "TestEnvironment.h"
#include "WavWriter.h"

TEST(LibSoundTest, MissingOrUndecodableFilesStayUnloaded)
{
	std::string garbage = VarnookTest::WriteFile("garbage.wav", "not a sound at all");
	// The two paths fail at different points: one file can't be opened, the other opens but holds
	// nothing that decodes.
	for (std::string path : { VarnookTest::TestDir() + "/missing.wav", garbage }) {
		LibSound sound(path.c_str(), "test");
		EXPECT_FALSE(sound.IsProceeding()) << path;
		sound.Play();
		EXPECT_FALSE(sound.IsPlaying()) << path;
		BMessage archive;
		EXPECT_NE(sound.Archive(archive), B_OK);
		// A failed Archive must add no fields, so a caller is not left with half a sound in the
		// message.
		EXPECT_TRUE(archive.IsEmpty());
	}
}

TEST(LibSoundTest, ArchiveHoldsTheSoundAndRestoresIt)
{
	std::string wav = MediaTest::MakeWav(11025, 1, 1000);
	std::string path = VarnookTest::WriteFile("welcome.wav", wav);
	LibSound sound(path.c_str(), "AudioFile");
	ASSERT_TRUE(sound.IsProceeding());

	BMessage archive;
	ASSERT_EQ(sound.Archive(archive), B_OK);
	const void* data = nullptr;
	ssize_t size = 0;
	ASSERT_EQ(archive.FindData("data", B_ANY_TYPE, &data, &size), B_OK);
	type_code type = 0;
	// FindData with B_ANY_TYPE matches a field of whatever type, so the type actually stored has
	// to be asked for separately.
	ASSERT_EQ(archive.GetInfo("data", &type), B_OK);
	EXPECT_EQ(type, type_code(B_ANY_TYPE));
	// 1000 frames of one channel with 16-bit samples make 2000 bytes.
	EXPECT_EQ(size, 2000);
	// The samples start after the 44-byte WAV header and are archived without it, which is why
	// rate, channels and format need fields of their own.
	EXPECT_EQ(memcmp(data, wav.data() + 44, 2000), 0);
	EXPECT_EQ(archive.FindFloat("frame_rate"), 11025.0f);
	EXPECT_EQ(archive.FindInt32("channel_count"), 1);
	EXPECT_EQ(archive.FindInt32("format"), int32(media_raw_audio_format::B_AUDIO_SHORT));
	EXPECT_EQ(archive.FindInt32("byte_order"), int32(B_MEDIA_LITTLE_ENDIAN));
	EXPECT_GT(archive.FindInt32("buffer_size"), 0);

	// Through the flattened form, as the installer stores it.
	std::string flat;
	ASSERT_EQ(archive.Flatten(&flat), B_OK);
	BMessage stored;
	ASSERT_EQ(stored.Unflatten(flat.data(), ssize_t(flat.size())), B_OK);
	LibSound restored(stored, "AudioFile");
	ASSERT_TRUE(restored.IsProceeding());
	BMessage again;
	ASSERT_EQ(restored.Archive(again), B_OK);
	const void* dataAgain = nullptr;
	ssize_t sizeAgain = 0;
	ASSERT_EQ(again.FindData("data", B_ANY_TYPE, &dataAgain, &sizeAgain), B_OK);
	ASSERT_EQ(sizeAgain, size);
	// The data pointer still leads into the first archive, which therefore has to stay alive and
	// unchanged up to this comparison.
	EXPECT_EQ(memcmp(dataAgain, data, size_t(size)), 0);
}

TEST(LibSoundTest, DamagedArchivesStayUnloaded)
{
	std::string path = VarnookTest::WriteFile("welcome.wav", MediaTest::MakeWav(8000, 2, 100));
	LibSound sound(path.c_str(), "x");
	BMessage good;
	ASSERT_EQ(sound.Archive(good), B_OK);

	// Each copy of the good archive is damaged in one field only, so a refusal can be traced to
	// that field. The empty message lacks them all.
	BMessage noData(good);
	noData.RemoveName("data");
	BMessage badFormat(good);
	badFormat.ReplaceInt32("format", 0x77);
	BMessage noChannels(good);
	noChannels.ReplaceInt32("channel_count", -2);
	BMessage noRate(good);
	noRate.ReplaceFloat("frame_rate", 0.0f);
	BMessage empty;
	for (const BMessage* bad : { &noData, &badFormat, &noChannels, &noRate, &empty }) {
		LibSound restored(*bad, "x");
		EXPECT_FALSE(restored.IsProceeding());
		restored.Play();
		EXPECT_FALSE(restored.IsPlaying());
	}
}

TEST(LibSoundTest, PlayingWithoutAnAudioDeviceReturns)
{
	// 8000 frames at 8000 Hz last a whole second, so a sound that had really started would still
	// be running when IsPlaying is asked.
	std::string path = VarnookTest::WriteFile("welcome.wav", MediaTest::MakeWav(8000, 1, 8000));
	LibSound sound(path.c_str(), "x");
	ASSERT_TRUE(sound.IsProceeding());
	sound.AllowMultiple(true);
	sound.Play();
	// A second Play on top of the first is allowed by AllowMultiple, and it too must return when
	// there is no device.
	sound.Play();
	EXPECT_FALSE(sound.IsPlaying());
}

TEST(LibSoundTest, PlaysToTheEndAndAgain)
{
	// The silent output takes the sound's frames at the real rate.
	setenv("VARNOOK_AUDIO_OUTPUT", "null", 1);
	// 400 frames at 8000 Hz last 50 milliseconds, which keeps both rounds short.
	std::string path = VarnookTest::WriteFile("welcome.wav", MediaTest::MakeWav(8000, 1, 400));
	LibSound sound(path.c_str(), "x");
	ASSERT_TRUE(sound.IsProceeding());
	// The second round shows that a finished sound starts again from its beginning instead of
	// staying at its end.
	for (int round = 0; round < 2; round++) {
		sound.Play();
		EXPECT_TRUE(sound.IsPlaying()) << round;
		// The wait ends after 1000 naps of 10 milliseconds, about ten seconds, so a sound that
		// never stops fails the test instead of hanging it.
		for (int i = 0; i < 1000 && sound.IsPlaying(); i++)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		EXPECT_FALSE(sound.IsPlaying()) << round;
	}
	// Left set, the variable would give later tests in this process an output, and the one
	// expecting no device would fail.
	unsetenv("VARNOOK_AUDIO_OUTPUT");
}

TEST(LibSoundTest, SoundFilesListsTheAudioInTheSoundsFolder)
{
	BPath folder;
	ASSERT_EQ(find_directory(B_USER_SOUNDS_DIRECTORY, &folder), B_OK);
	std::string home = VarnookTest::HomeDir();
	// The folder has to lie below the test's own home before files are written there, or the test
	// would change the real user's sounds.
	ASSERT_EQ(std::string(folder.Path()).compare(0, home.size(), home), 0) << folder.Path();

	// The folder is made when missing; an empty folder lists nothing.
	LibStringList none;
	lib_media_sound_files(none);
	EXPECT_EQ(none.Size(), 0);

	std::string base = std::string(folder.Path()) + "/";
	std::string wav = MediaTest::MakeWav(8000, 1, 10);
	// WriteFile gets its path relative to the test folder, so that prefix and the slash after it,
	// hence the + 1, are cut off.
	VarnookTest::WriteFile(base.substr(VarnookTest::TestDir().size() + 1) + "Zap.wav", wav);
	VarnookTest::WriteFile(base.substr(VarnookTest::TestDir().size() + 1) + "Beep.wav", wav);
	VarnookTest::WriteFile(base.substr(VarnookTest::TestDir().size() + 1) + "notes.txt", "text\n");
	// Neither the text file nor the sound in the subfolder may be listed.
	VarnookTest::WriteFile(base.substr(VarnookTest::TestDir().size() + 1) + "sub/inner.wav", wav);

	LibStringList names;
	lib_media_sound_files(names);
	ASSERT_EQ(names.Size(), 2);
	// "Zap.wav" was written first, so this order shows that the names are sorted. Next continues
	// from where First put the list's position, so First has to come before it.
	EXPECT_STREQ((const char*)*names.First(), "Beep.wav");
	EXPECT_STREQ((const char*)*names.Next(), "Zap.wav");
}
