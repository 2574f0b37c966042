/*
 * Builds small tag trees by hand and checks how xmlTag collects text, compares, copies and prints.
 * Text goes in one character at a time, which is where leading blanks are dropped. AddChild(), the
 * copy constructor and assignment each copy the whole tree below a tag, so a tree is built from
 * the leaves up and later changes to an original do not reach its copies.
 */
#include <gtest/gtest.h>

#include "xmlTag.h"

namespace {

xmlTag
MakeTag(const char* name, const char* content)
{
	xmlTag tag;
	tag.SetName(name);
	for (const char* c = content; *c != '\0'; c++)
		tag.AddContent(*c);
	return tag;
}

} // namespace

TEST(xmlTag, ContentDropsLeadingBlanksOnly)
{
	xmlTag tag;
	tag.AddContent(' ');
	tag.AddContent('\t');
	tag.AddContent('a');
	EXPECT_STREQ(tag.Content(), "a");
	tag.AddContent(' ');
	tag.AddContent('\t');
	tag.AddContent('b');
	tag.AddContent('\n');
	tag.AddContent(' ');
	EXPECT_STREQ(tag.Content(), "a \tb\n ");
	// Takes off the line break and the blank at the end; the blank and tab between the letters
	// stay.
	tag.StripTrailingContent();
	EXPECT_STREQ(tag.Content(), "a \tb");
	// A line break is not a blank: it is kept at the start.
	xmlTag other;
	other.AddContent('\n');
	EXPECT_STREQ(other.Content(), "\n");
}

TEST(xmlTag, EqualityComparesNamesOnly)
{
	EXPECT_TRUE(MakeTag("B", "one") == MakeTag("B", "two"));
	EXPECT_FALSE(MakeTag("B", "one") == MakeTag("b", "one"));
	xmlTagModifiers a, b;
	// Modifiers never count as equal here, not even an object and itself.
	EXPECT_FALSE(a == b);
	EXPECT_FALSE(a == a);
}

TEST(xmlTag, CopiesAreDeepAndIndependent)
{
	xmlTag parent = MakeTag("P", "Hello world");
	xmlTag child = MakeTag("B", "bold");
	child.SetParentLocation(5);
	child.Modifiers().AddString("color", "red");
	parent.AddChild(child);
	parent.AddChild(MakeTag("BR", ""));
	parent.Modifiers().AddInt32("size", 12);
	// The child was copied: changing the original afterwards changes nothing.
	child.SetName("I");
	ASSERT_EQ(parent.CountChildren(), 2);
	EXPECT_STREQ(parent.Children().First()->Name(), "B");

	xmlTag copy(parent);
	xmlTag assigned;
	assigned = parent;
	for (xmlTag* tag : { &copy, &assigned }) {
		EXPECT_STREQ(tag->Name(), "P");
		EXPECT_STREQ(tag->Content(), "Hello world");
		EXPECT_EQ(tag->Modifiers().FindInt32("size"), 12);
		ASSERT_EQ(tag->CountChildren(), 2);
		xmlTag* first = tag->Children().First();
		EXPECT_STREQ(first->Content(), "bold");
		EXPECT_EQ(first->ParentLocation(), 5);
		EXPECT_STREQ(first->Modifiers().FindString("color"), "red");
		// Equal contents could also come from a shared child; different addresses show that the
		// child itself was copied.
		EXPECT_NE(first, parent.Children().First());
		// Next() goes on from the First() call above, so the list keeps a position between calls.
		EXPECT_STREQ(tag->Children().Next()->Name(), "BR");
	}

	copy.Clear();
	EXPECT_STREQ(copy.Name(), "");
	EXPECT_STREQ(copy.Content(), "");
	EXPECT_EQ(copy.ParentLocation(), 0);
	EXPECT_EQ(copy.CountChildren(), 0);
	EXPECT_TRUE(copy.Modifiers().IsEmpty());
	// The original keeps its children and attributes.
	ASSERT_EQ(parent.CountChildren(), 2);
	EXPECT_STREQ(parent.Children().First()->Content(), "bold");
	EXPECT_EQ(parent.Modifiers().FindInt32("size"), 12);

	// Assigned to itself through a reference (written directly, clang warns).
	const auto& same = assigned;
	// An assignment that cleared its target before copying would lose both children here.
	assigned = same;
	EXPECT_EQ(assigned.CountChildren(), 2);
}

TEST(xmlTag, NestedTreesAndAddingATagToItself)
{
	xmlTag leaf = MakeTag("B", "x");
	xmlTag middle = MakeTag("P", "y");
	middle.AddChild(leaf);
	xmlTag root = MakeTag("ROOT", "z");
	root.AddChild(middle);
	// The copy has to be complete before it is linked in, or the tag would end up containing
	// itself. The new child therefore has one child, P, while root now has two.
	root.AddChild(root);
	ASSERT_EQ(root.CountChildren(), 2);
	xmlTag* self = root.Children().Get(int32(1));
	EXPECT_STREQ(self->Name(), "ROOT");
	// The copy of itself holds the tree as it was before.
	ASSERT_EQ(self->CountChildren(), 1);
	EXPECT_STREQ(self->Children().First()->Children().First()->Name(), "B");
}

TEST(xmlTag, PrintToStreamWritesTheTreeToStandardError)
{
	xmlTag parent = MakeTag("P", "text");
	parent.SetParentLocation(3);
	parent.AddChild(MakeTag("BR", ""));
	testing::internal::CaptureStderr();
	parent.PrintToStream();
	std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_EQ(printed.find("xmlTag: <P>\n\tcontents <text>\n\tParent Local : 3\n"), 0u);
	// Only the presence of the child's line is checked, not its place or indentation.
	EXPECT_NE(printed.find("xmlTag: <BR>\n"), std::string::npos);
}
