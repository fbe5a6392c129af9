// The player's files under the platform: the channel database, the favourites file, the
// connection settings written by TForm4, and the JPEG pictures of the splash and about box.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "channel_database.h"
#include "channel_tree_nodes.h"
#include "code_page.h"
#include "exceptions.h"
#include "favourites_file.h"
#include "gui_test_environment.h"
#include "ini_file.h"
#include "jpeg_image.h"
#include "main_form.h"
#include "settings_form.h"

namespace zentavo {
// SettingsDialogTest::SetUp points this at a fresh ini file in the temp folder, and TearDown
// deletes it and sets it back to null, so each dialog test reads and writes only its own file.
tk::TIniFile* SettingsIni = nullptr;  // the main form's, which this test does not build

namespace {
// Builds "front_end_<name>" in the user's temp folder and deletes any file an earlier run left
// there, so every caller starts without that file.
std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"front_end_" + name;
    DeleteFileW(path.c_str());
    return path;
}

// The path goes through the ANSI code page because the stream takes a narrow name; binary mode
// keeps the bytes unchanged, and trunc makes shorter content replace longer content completely.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream file(tk::WideToCodePage(path, CP_ACP), std::ios::binary | std::ios::trunc);
    file << bytes;
}

// Code page 936 is GBK, so the Chinese names in kDatabase reach the file as the double-byte text
// that the GB2312 declaration announces.
void WriteGbk(const std::wstring& path, const std::wstring& text) {
    WriteBytes(path, tk::WideToCodePage(text, 936));
}

// Reads the whole file as raw bytes; a missing file gives an empty string because the stream never
// opens.
std::string FileBytes(const std::wstring& path) {
    std::ifstream file(tk::WideToCodePage(path, CP_ACP), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Six channel elements and one comment: the second has no ChannelName, two share the name 新闻一台 and
// the first of them nests its PlayLink inside <a>, two names contain quotes, and the last has an
// empty PlayLink.
const wchar_t kDatabase[] =
    L"<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<root>\r\n"
    L"<!-- a comment is no channel -->\r\n"
    L"<channel><Catalog>新闻</Catalog><ChannelName>新闻一台</ChannelName><a><PlayLink>http://h/1</PlayLink></a></"
    L"channel>\r\n"
    L"<channel><Catalog>体育</Catalog><PlayLink>http://h/no-name</PlayLink></channel>\r\n"
    L"<channel><Catalog>体育</Catalog><ChannelName>A\"B</ChannelName><PlayLink>http://h/dq</PlayLink></channel>\r\n"
    L"<channel><Catalog>新闻</Catalog><ChannelName>新闻一台</ChannelName><PlayLink>http://h/second</PlayLink></"
    L"channel>\r\n"
    L"<channel><Catalog>体育</Catalog><ChannelName>a'b\"c</ChannelName><PlayLink>http://h/both</PlayLink></channel>\r\n"
    L"<channel><Catalog>体育</Catalog><ChannelName>空</ChannelName><PlayLink/></channel>\r\n"
    L"</root>\r\n";

class ChannelDatabaseTest : public ::testing::Test {
protected:
    // The database is rewritten and reloaded before every test, so no test sees another's changes.
    void SetUp() override {
        path_ = TempFile(L"bfsjk.xml");
        WriteGbk(path_, kDatabase);
        database_.LoadFromFile(path_);
    }
    std::wstring path_;
    tk::TXMLDocument database_{nullptr};
};

TEST_F(ChannelDatabaseTest, RowsAreTheElementChildrenAndIncompleteOnesAreSkipped) {
    // The row count includes the unusable row, so ReadChannelRows returns one row for each channel
    // element and marks incomplete ones instead of dropping them.
    std::vector<ChannelRow> rows = ReadChannelRows(database_);
    ASSERT_EQ(rows.size(), 6u);  // the comment is not counted, so the gauge still ends at 100 %
    // Row 1 is the channel without a ChannelName.
    EXPECT_FALSE(rows[1].usable);
    // Only usable rows reach the tree, as the player fills it.
    tk::TTreeView tree(nullptr);
    for (const ChannelRow& row : rows)
        if (row.usable) AddChannelToTree(tree.Items(), row.entry.group, row.entry.name);
    std::vector<std::wstring> shown;
    // Walks two levels: each group's text, then its channels indented by two spaces, so order and
    // nesting are both compared.
    for (tk::TTreeNode* group = tree.Items().GetFirstNode(); group != nullptr; group = group->getNextSibling()) {
        shown.push_back(group->Text());
        for (tk::TTreeNode* channel = group->getFirstChild(); channel != nullptr; channel = channel->getNextSibling())
            shown.push_back(L"  " + channel->Text());
    }
    // Groups in order of first appearance; a channel listed twice shows twice.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"新闻", L"  新闻一台", L"  新闻一台", L"体育", L"  A\"B", L"  a'b\"c",
                                                L"  空"}));
}

TEST_F(ChannelDatabaseTest, PlayLinkOfTheFirstChannelOfThatNameEvenWithQuotes) {
    struct Case {
        const wchar_t* name;
        bool found;
        const wchar_t* link;
    };
    const Case cases[] = {
        {L"新闻一台", true, L"http://h/1"},  // nested below the first of two equal names
        {L"A\"B", true, L"http://h/dq"},
        {L"a'b\"c", true, L"http://h/both"},
        {L"missing", false, L""},
        {L"空", false, L""},  // a PlayLink without text plays nothing
        {L"\"] | //PlayLink | x[\"", false, L""},
    };
    // A fresh link for each case, so an expected empty string shows that FindPlayLink left nothing
    // in it.
    for (const Case& c : cases) {
        std::wstring link;
        EXPECT_EQ(FindPlayLink(database_, c.name, link), c.found) << c.name;
        EXPECT_EQ(link, c.link) << c.name;
    }
}

// The cases are a well-formed database, a bare root, a truncated file, an HTML error page and an
// empty file; only the first two must count.
TEST(ChannelDatabaseFile, OnlyAParsedDatabaseWithRootCounts) {
    struct Case {
        const char* bytes;
        bool database;
    };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><root><channel/></root>", true},
        {"<root/>", true},
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><root><channel><Catalog>A", false},  // truncated
        {"<html><body>404 Not Found</body></html>", false},                               // an error page
        {"", false},
    };
    std::wstring path = TempFile(L"linshi.xml");
    for (const Case& c : cases) {
        WriteBytes(path, c.bytes);
        EXPECT_EQ(IsChannelDatabaseFile(path), c.database) << c.bytes;
    }
    // After the file is deleted, a missing file must also give false rather than raise.
    DeleteFileW(path.c_str());
    EXPECT_FALSE(IsChannelDatabaseFile(path));
}

class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = TempFile(L"scjwj.xml");
        // Each test starts from an empty scj element under the GB2312 declaration.
        WriteBytes(path_, "<?xml version=\"1.0\" encoding=\"GB2312\"?><scj/>");
    }
    // Reloads the file from disk on every call, so the tests check what was saved, as (id
    // attribute, text) pairs in document order.
    std::vector<std::pair<std::wstring, std::wstring>> Entries() {
        tk::TXMLDocument document(nullptr);
        document.LoadFromFile(path_);
        std::vector<std::pair<std::wstring, std::wstring>> entries;
        for (tk::XmlNode node = document.DocumentElement().FirstChild(); !node.IsEmpty(); node = node.NextSibling())
            entries.emplace_back(node.Attribute(L"id"), node.Text());
        return entries;
    }
    std::wstring path_;
};

TEST_F(FavouritesTest, AddingTwiceLeavesOneEntryMovedToTheEnd) {
    // Starts as true so that the false after the first call shows AppendFavourite wrote the flag.
    bool replaced = true;
    AppendFavourite(path_, L"新闻一台", L"http://h/1", replaced);
    EXPECT_FALSE(replaced);
    AppendFavourite(path_, L"体育", L"http://h/2", replaced);
    AppendFavourite(path_, L"新闻一台", L"http://h/1b", replaced);
    EXPECT_TRUE(replaced);
    using Entries = std::vector<std::pair<std::wstring, std::wstring>>;
    // Adding 新闻一台 again removed the old entry and appended one with the new link after 体育.
    EXPECT_EQ(this->Entries(), (Entries{{L"体育", L"http://h/2"}, {L"新闻一台", L"http://h/1b"}}));
    // The saved file keeps its declaration and holds GBK bytes.
    std::string bytes = FileBytes(path_);
    // An rfind starting at position 0 returns 0 only when the bytes begin with the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(tk::WideToCodePage(L"新闻一台", 936)), std::string::npos) << bytes;
}

TEST_F(FavouritesTest, RemovalTakesTheFirstOfEqualNamesAndLeavesAMissingOneUnwritten) {
    bool replaced = false;
    AppendFavourite(path_, L"甲", L"http://h/a", replaced);
    AppendFavourite(path_, L"乙", L"http://h/b", replaced);
    // A second entry of the same name, as an older version of the program could leave it.
    std::string bytes = FileBytes(path_);
    // The duplicate is spliced in as GBK bytes in place of the closing </scj> tag, which is 6
    // bytes long, because AppendFavourite itself would replace the existing entry.
    std::string extra = tk::WideToCodePage(L"<pd id=\"甲\">http://h/c</pd></scj>", 936);
    bytes.replace(bytes.rfind("</scj>"), 6, extra);
    WriteBytes(path_, bytes);

    // Cleared first, so only RemoveFavourite can set it.
    FavouriteRemoved = false;
    // The result is -1 in every case below; only FavouriteRemoved tells whether an entry went.
    EXPECT_EQ(RemoveFavourite(path_, L"甲"), -1);
    EXPECT_TRUE(FavouriteRemoved);
    using Entries = std::vector<std::pair<std::wstring, std::wstring>>;
    EXPECT_EQ(this->Entries(), (Entries{{L"乙", L"http://h/b"}, {L"甲", L"http://h/c"}}));

    // The bytes are compared unchanged when the name is absent.
    std::string before = FileBytes(path_);
    EXPECT_EQ(RemoveFavourite(path_, L"丙"), -1);
    EXPECT_FALSE(FavouriteRemoved);
    EXPECT_EQ(FileBytes(path_), before);

    DeleteFileW(path_.c_str());
    FavouriteRemoved = true;
    EXPECT_EQ(RemoveFavourite(path_, L"乙"), -1);  // no file: nothing, the flag keeps its value
    EXPECT_TRUE(FavouriteRemoved);
    EXPECT_FALSE(FileExistsW(path_));
}

TEST_F(FavouritesTest, AnUnreadableFileIsLeftAlone) {
    // A truncated file: the append must raise tk::Exception and leave these bytes untouched.
    WriteBytes(path_, "<scj><pd id=\"x\">");
    bool replaced = false;
    EXPECT_THROW(AppendFavourite(path_, L"x", L"http://h/x", replaced), tk::Exception);
    EXPECT_EQ(FileBytes(path_), "<scj><pd id=\"x\">");
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = TempFile(L"zhuce.ini");
        SettingsIni = new tk::TIniFile(path_);
    }
    void TearDown() override {
        delete SettingsIni;
        SettingsIni = nullptr;
        DeleteFileW(path_.c_str());
    }
    // Each value lives in a section named like its own key.
    void Store(const wchar_t* key, const wchar_t* value) { SettingsIni->WriteString(key, key, value); }
    // A fresh dialog loads through FormCreate and saves through Button1Click; "?" as the default
    // exposes any key that was not written.
    std::vector<std::wstring> Saved() {
        TForm4 form(nullptr);
        form.FormCreate();
        form.Button1Click();
        std::vector<std::wstring> values;
        for (const wchar_t* key : {L"udp", L"tcp", L"pdlj", L"wllj", L"wllx", L"upnp", L"pjlj"})
            values.push_back(SettingsIni->ReadString(key, key, L"?"));
        return values;
    }
    std::wstring path_;
};

TEST_F(SettingsDialogTest, MissingKeysShowTheBoundsAndSaveThem) {
    TForm4 form(nullptr);
    form.FormCreate();
    EXPECT_EQ(form.SpinEdit1->Text(), L"50");
    EXPECT_EQ(form.SpinEdit2->Text(), L"50");
    EXPECT_EQ(form.SpinEdit3->Text(), L"1");
    EXPECT_EQ(form.SpinEdit4->Text(), L"1");
    EXPECT_TRUE(form.RadioButton3->Checked());
    EXPECT_FALSE(form.CheckBox1->Checked());
    EXPECT_FALSE(form.CheckBox2->Checked());
    // With nothing stored, ports show and save 50, limits 1, the network type 3, and both switches
    // save "2", which means off.
    EXPECT_EQ(Saved(), (std::vector<std::wstring>{L"50", L"50", L"1", L"1", L"3", L"2", L"2"}));
}

TEST_F(SettingsDialogTest, StoredValuesComeBackAndPortsKeepTheirBounds) {
    const wchar_t* keys[] = {L"udp", L"tcp", L"pdlj", L"wllj", L"wllx", L"upnp", L"pjlj"};
    const wchar_t* stored[] = {L"6171", L"3040", L"30", L"30", L"5", L"1", L"1"};
    // Seven keys and values, paired by index.
    for (int i = 0; i < 7; ++i) Store(keys[i], stored[i]);
    EXPECT_EQ(Saved(), (std::vector<std::wstring>{L"6171", L"3040", L"30", L"30", L"5", L"1", L"1"}));

    // udp 20 is raised to 50 and tcp 70000 is cut to 65535, while pdlj 100000 stays because limits
    // have no upper bound; upnp "2" reads as off and saves "2" again.
    Store(L"udp", L"20");
    Store(L"tcp", L"70000");
    Store(L"pdlj", L"100000");
    Store(L"wllx", L"9");  // names no button: the designer's choice stays
    Store(L"upnp", L"2");
    EXPECT_EQ(Saved(), (std::vector<std::wstring>{L"50", L"65535", L"100000", L"30", L"3", L"2", L"1"}));
}

TEST_F(SettingsDialogTest, CancelWritesNothing) {
    TForm4 form(nullptr);
    form.FormCreate();
    form.SpinEdit1->SetValue(7000);
    // Button2Click is the cancel, so the edited 7000 never reaches the ini.
    form.Button2Click();
    EXPECT_FALSE(SettingsIni->ValueExists(L"udp", L"udp"));
    EXPECT_EQ(form.SpinEdit1->Text(), L"7000");  // the dialog keeps the unsaved edit
}

TEST(JpegImage, DecodesTheSplashAndRejectsDamagedPictures) {
    tk::TJPEGImage picture;
    // The splash picture built into the program; its size matches the splash form's client area.
    picture.LoadFromResourceName("SPLASHJPEG");
    EXPECT_EQ(picture.Width(), 600);
    EXPECT_EQ(picture.Height(), 429);
    uint32_t top = picture.Pixel(5, 5), bottom = picture.Pixel(5, 423);
    EXPECT_LT(top & 0xFF, bottom & 0xFF);  // the gradient runs from dark to light blue

    // Resource type 10 is RT_RCDATA, the raw bytes of the same picture, used to feed damaged
    // copies.
    HRSRC info = FindResourceA(nullptr, "SPLASHJPEG", MAKEINTRESOURCEA(10));
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, info)));
    size_t size = SizeofResource(nullptr, info);
    const std::string garbage = "not a picture at all";
    // The first 200 bytes end inside the JPEG headers.
    EXPECT_THROW(picture.LoadFromBytes(data, 200), tk::EInvalidGraphic);  // cut inside the headers
    EXPECT_THROW(picture.LoadFromBytes(reinterpret_cast<const uint8_t*>(garbage.data()), garbage.size()),
                 tk::EInvalidGraphic);
    // A missing resource raises the same exception as damaged data.
    EXPECT_THROW(picture.LoadFromResourceName("NOSUCHPICTURE"), tk::EInvalidGraphic);
    EXPECT_EQ(picture.Width(), 600);  // a failed load leaves the picture as it was
    // The full resource still loads after the failures.
    picture.LoadFromBytes(data, size);
    EXPECT_EQ(picture.Height(), 429);
}

}  // namespace
}  // namespace zentavo
