/*
 * Stores a signature, version blocks, supported types and flags in a file through BAppFileInfo and
 * reads them back through a second object. Values that are malformed must be refused when set.
 * Blocks written directly with BResources, past those checks, must be refused when read. The
 * resource types and ids that both classes use come from constants in BAppFileInfo.
 */
#include <AppFileInfo.h>

#include <gtest/gtest.h>

#include <cstring>

#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <StorageDefs.h>

#include "TestEnvironment.h"

using namespace VarnookTest;

TEST(AppFileInfoTest, SignatureVersionTypesAndFlagsRoundTrip)
{
	std::string path = WriteFile("app", "program bytes");
	{
		// The file is opened read-only, and the setters below are still expected to succeed.
		BFile file(path.c_str(), B_READ_ONLY);
		BAppFileInfo info(&file);
		ASSERT_EQ(B_OK, info.InitCheck());
		char signature[B_MIME_TYPE_LENGTH];
		// A value that was never stored is reported as an error, not as an empty string.
		EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetSignature(signature));
		version_info version;
		EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetVersionInfo(&version, B_APP_VERSION_KIND));
		BMessage types;
		EXPECT_EQ(B_ENTRY_NOT_FOUND, info.GetSupportedTypes(&types));

		EXPECT_EQ(B_OK, info.SetSignature("application/x-vnd.Quendel.Vnbd"));
		version_info app = { 1, 0, 0, B_APPV_BETA, 3, "Short", "Long text" };
		EXPECT_EQ(B_OK, info.SetVersionInfo(&app, B_APP_VERSION_KIND));
		version_info system = { 2, 1, 7, B_APPV_FINAL, 0, "System", "" };
		// A text that fills its whole field without a terminator is cut.
		memset(system.long_info, 'L', sizeof(system.long_info));
		EXPECT_EQ(B_OK, info.SetVersionInfo(&system, B_SYSTEM_VERSION_KIND));
		BMessage supported;
		supported.AddString("types", "text/x-vnprj");
		supported.AddString("types", "text/plain");
		EXPECT_EQ(B_OK, info.SetSupportedTypes(&supported));
		EXPECT_EQ(B_OK, info.SetAppFlags(0x5));
	}
	// The first file and info objects are gone by now, so what is read here comes from the file.
	BFile file(path.c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	char signature[B_MIME_TYPE_LENGTH];
	ASSERT_EQ(B_OK, info.GetSignature(signature));
	EXPECT_STREQ("application/x-vnd.Quendel.Vnbd", signature);
	version_info version;
	ASSERT_EQ(B_OK, info.GetVersionInfo(&version, B_APP_VERSION_KIND));
	EXPECT_EQ(1u, version.major);
	EXPECT_EQ(0u, version.middle);
	EXPECT_EQ(0u, version.minor);
	EXPECT_EQ(uint32(B_APPV_BETA), version.variety);
	EXPECT_EQ(3u, version.internal);
	EXPECT_STREQ("Short", version.short_info);
	EXPECT_STREQ("Long text", version.long_info);
	ASSERT_EQ(B_OK, info.GetVersionInfo(&version, B_SYSTEM_VERSION_KIND));
	// The same variable held the application version, whose minor number was 0. The 7 shows that
	// the two kinds are stored apart.
	EXPECT_EQ(7u, version.minor);
	EXPECT_EQ(std::string(255, 'L'), version.long_info);
	BMessage types;
	ASSERT_EQ(B_OK, info.GetSupportedTypes(&types));
	EXPECT_STREQ("text/x-vnprj", types.FindString("types", 0));
	EXPECT_STREQ("text/plain", types.FindString("types", 1));
	// Types compare without regard to case; this one was stored in lower case.
	EXPECT_TRUE(info.IsSupportedType("Text/X-VNPRJ"));
	EXPECT_FALSE(info.IsSupportedType("image/png"));
	uint32 flags = 0;
	ASSERT_EQ(B_OK, info.GetAppFlags(&flags));
	EXPECT_EQ(0x5u, flags);
	EXPECT_EQ(B_OK, file.InitCheck());
	// Only the first 13 bytes are compared, since the file has grown by the stored resources. The
	// program's own bytes must stay in front, unchanged.
	EXPECT_EQ(0, ReadFile(path).compare(0, 13, "program bytes"));
}

TEST(AppFileInfoTest, RefusesBadValuesAndDamagedBlocks)
{
	std::string path = WriteFile("app", "x");
	BFile file(path.c_str(), B_READ_ONLY);
	BAppFileInfo info(&file);
	// In turn: nothing at all, no slash, an empty first part, an empty second part, two slashes, a
	// space and a control character.
	for (const char* bad : { "", "noslash", "/sub", "super/", "a/b/c", "with space/x", "a/b\n" })
		EXPECT_EQ(B_BAD_VALUE, info.SetSignature(bad)) << bad;
	BMessage types;
	types.AddString("types", "text/plain");
	// One bad entry makes the whole list fail, although the entry before it is valid.
	types.AddString("types", "not a type");
	EXPECT_EQ(B_BAD_VALUE, info.SetSupportedTypes(&types));
	EXPECT_EQ(B_BAD_VALUE, info.SetVersionInfo(nullptr, version_kind(7)));

	// Blocks of the right type and id but the wrong form are refused.
	{
		BFile raw(path.c_str(), B_READ_ONLY);
		BResources resources(&raw);
		// Five bytes are too few for a version block. The 13 bytes of the signature below leave
		// out the terminator of the literal.
		ASSERT_EQ(B_OK,
			resources.AddResource(
				BAppFileInfo::kVersionType, BAppFileInfo::kAppVersionID, "short", 5));
		ASSERT_EQ(B_OK,
			resources.AddResource(
				BAppFileInfo::kSignatureType, BAppFileInfo::kSignatureID, "no/terminator", 13));
		ASSERT_EQ(B_OK,
			resources.AddResource(
				BAppFileInfo::kSupportedTypesType, BAppFileInfo::kSupportedTypesID, "garbage", 7));
	}
	// Opened afresh, so the damaged blocks are read from the file and not from anything the first
	// object may hold.
	BFile again(path.c_str(), B_READ_ONLY);
	BAppFileInfo damaged(&again);
	version_info version;
	EXPECT_EQ(B_BAD_DATA, damaged.GetVersionInfo(&version, B_APP_VERSION_KIND));
	char signature[B_MIME_TYPE_LENGTH];
	EXPECT_EQ(B_BAD_DATA, damaged.GetSignature(signature));
	BMessage read;
	EXPECT_NE(B_OK, damaged.GetSupportedTypes(&read));
	// This call can only answer yes or no, so an unreadable list counts as not supporting the
	// type.
	EXPECT_FALSE(damaged.IsSupportedType("text/plain"));
}
