/*
 * Derives from a skin's ini the list of picture uses the player's model reads: for each picture,
 * the object, section and key that name it, its frame count, its margins and how its transparency
 * is keyed. PictureUses reads the section names, then runs Reading's passes in a fixed order
 * (Personality borders and title pieces, caption buttons, push buttons, then the table-driven
 * object sections), all appending to one vector. The kObjectSections table also drives KnownKeys,
 * which lists the lowercase keys a section may hold, and PlayerDrawsSection. Picture sizes come
 * from the caller's sizeOf lookup, keyed by lowercase file name.
 */
#include "skin_model_rules.h"

#include <algorithm>
#include <array>

#include "byte_text.h"

namespace skinpack {
namespace {

using skin::AsciiLowerCase;
using skin::SameTextAscii;

// Picks the reading rules for a table section: Progress reads "Bitmap" instead of "Image", Columns
// skips margins and keying, Border adds a second picture, and each one sets the keys KnownKeys
// reports.
enum class Reader { Object, Border, BoxLabel, Progress, Columns };

// A section read by one of the model's section readers.
struct ObjectSection {
    const char* name;
    Reader reader;
    int frames;             // the count the model forces; 0: the "Frame" key (0 counts as 1)
    const char* secondKey;  // the border reader's second picture, or nullptr
    // PlayerDrawsSection returns this flag, except for Tab.Pane, whose answer comes from the Tabs
    // Style key instead.
    bool drawnByPlayer;
};

// Objects appends uses in this order, and FindObjectSection returns the first entry whose name
// matches case-insensitively.
constexpr ObjectSection kObjectSections[] = {
    {"Progress", Reader::Progress, 0, nullptr, false},
    {"Progress.Chunk", Reader::Object, 0, nullptr, false},
    {"GroupBoxEdge", Reader::Object, 2, nullptr, false},
    {"GroupBox", Reader::BoxLabel, 1, nullptr, false},
    {"Tabs", Reader::Border, 5, "Border", true},
    {"StatusBarEdges", Reader::Object, 3, nullptr, true},
    {"Tab.Pane", Reader::Object, 1, nullptr, false},
    {"ToolBars", Reader::Object, 5, nullptr, false},
    {"ComboButton", Reader::Border, 4, "****", true},
    {"SunkEdge", Reader::Object, 4, nullptr, true},
    {"ExtraImages", Reader::Object, 5, nullptr, true},
    {"Headerbar", Reader::Object, 0, nullptr, false},
    {"MenuItem", Reader::Object, 5, nullptr, true},
    {"MenuBackground", Reader::Object, 1, nullptr, true},
    {"Scrollbar", Reader::Object, 23, nullptr, true},
    {"HorzScroll", Reader::Object, 4, nullptr, true},
    {"VertScroll", Reader::Object, 4, nullptr, true},
    {"HorzScrollThumb", Reader::Object, 0, nullptr, true},
    {"VertScrollThumb", Reader::Object, 0, nullptr, true},
    {"Trackbar.ThumbHorz", Reader::Object, 5, nullptr, false},
    {"Trackbar.ThumbVert", Reader::Object, 5, nullptr, false},
    {"Trackbar.ThumbLeft", Reader::Object, 5, nullptr, false},
    {"Trackbar.ThumbRight", Reader::Object, 5, nullptr, false},
    {"Trackbar.ThumbUp", Reader::Object, 5, nullptr, false},
    {"Trackbar.ThumbDown", Reader::Object, 5, nullptr, false},
    {"UpDown.Horz", Reader::Border, 8, "GlyphImage", true},
    {"UpDown.Vert", Reader::Border, 8, "GlyphImage", true},
    {"Track", Reader::Object, 0, nullptr, false},
    {"TRACKVERT", Reader::Object, 0, nullptr, false},
    {"MDICONTROLS", Reader::Columns, 12, nullptr, false},
};

// The order sets both the order of the border uses and the order of Personality's known keys.
constexpr std::array<const char*, 4> kBorderPieces = {"Left", "Right", "Top", "Bottom"};
constexpr int kMdiColumns = 12;

// Linear case-insensitive scan; returns nullptr for any section not in the table.
const ObjectSection* FindObjectSection(const std::string& section) {
    for (const ObjectSection& s : kObjectSections)
        if (SameTextAscii(s.name, section)) return &s;
    return nullptr;
}

// Only ASCII a-z are changed, so other bytes, including multibyte text, pass through unchanged.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// If text is shorter than prefix, compare sees the whole text against prefix and returns nonzero,
// so the result is false; an empty prefix always matches.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Holds the ini and the size lookup by reference, so it must not outlive them; each pass appends
// to uses in call order.
struct Reading {
    const skin::TQuickIni& ini;
    const PictureSizeOf& sizeOf;
    std::vector<PictureUse> uses;

    int Int(const std::string& section, const std::string& key, int fallback) const {
        return ini.ReadInteger(section, key, fallback);
    }
    std::string Text(const std::string& section, const std::string& key) const {
        return ini.ReadString(section, key, "");
    }
    // Looks up by member name, so "Pics\Btn.BMP" and "btn.bmp" find the same picture; nullopt when
    // the lookup has no size for it.
    std::optional<PictureSize> Size(const std::string& value) const { return sizeOf(MemberNameOf(value)); }

    // Adds the use when the key names a picture; returns it for the caller to finish.
    PictureUse* Add(const std::string& object, const std::string& section, const std::string& key, PictureRole role) {
        // A missing key and an empty value both read as "", and neither adds a use.
        std::string value = Text(section, key);
        if (value.empty()) return nullptr;
        PictureUse use;
        use.object = object;
        use.section = section;
        use.key = key;
        use.value = value;
        use.role = role;
        uses.push_back(use);
        // The pointer points into uses and becomes invalid at the next push_back, so callers must
        // finish with it before calling Add again.
        return &uses.back();
    }

    void Borders() {
        for (const char* piece : kBorderPieces) {
            const std::string n = piece;
            PictureUse* use = Add(n, "Personality", n, PictureRole::Border);
            if (use == nullptr) continue;
            // A Frame value of 0 or below counts as 1.
            use->frames = std::max(1, Int("Personality", n + "Frame", 1));
            const int first = Int("Personality", n + "TopHeight", 0);
            const int second = Int("Personality", n + "BotHeight", 0);
            // Top and Bottom are stacked, so their TopHeight and BotHeight become the left and
            // right margins; for example TopTopHeight=10 sets left to 10, while LeftTopHeight=10
            // sets top.
            use->stacked = n == "Top" || n == "Bottom";
            if (use->stacked) {
                use->left = first;
                use->right = second;
            } else {
                use->top = first;
                use->bottom = second;
            }
            // A missing Trans key defaults to 1, so only an explicit 0 makes a border opaque.
            use->keying = Int("Personality", n + "Trans", 1) == 0 ? Keying::Opaque : Keying::Transparent;
        }
        // The menu bar always has two frames, tile widths defaulting to 1, and is drawn opaque
        // whatever the ini says.
        if (PictureUse* bar = Add("MenuBar", "Personality", "menuBar", PictureRole::Other)) {
            bar->frames = 2;
            bar->left = Int("Personality", "TileLeftMenu", 1);
            bar->right = Int("Personality", "TileRightMenu", 1);
            bar->keying = Keying::Opaque;
        }
        // The title text background is stacked with two frames, and its keying is left unchecked.
        if (PictureUse* back = Add("Title", "Personality", "TextBack", PictureRole::Caption)) {
            back->frames = 2;
            back->stacked = true;
            back->left = Int("Personality", "TXTBackleft", 0);
            back->right = Int("Personality", "TXTBackRight", 0);
            back->keying = Keying::Unchecked;
        }
    }

    void CaptionButtons(const std::vector<std::string>& sections) {
        for (const std::string& section : sections) {
            if (!IsCaptionButtonSection(section) || !IsKeptCaptionButton(ini, section)) continue;
            // Read before Add because the frame rule and the pop below depend on it.
            const int action = Int(section, "Action", 0);
            // The object name is the section name in upper case, for example "BUTTON1".
            PictureUse* use = Add(Upper(section), section, "ButtonImage", PictureRole::CaptionButton);
            if (use == nullptr) continue;
            use->frames = Int(section, "frame", 0);
            // Only a nonzero "frame" key counts as given; 0 or a missing key falls through to the
            // size rule.
            use->frameGiven = use->frames != 0;
            if (!use->frameGiven) {
                std::optional<PictureSize> size = Size(use->value);
                bool wide = size && 5 * size->width > 19 * size->height;  // width / height > 3.8
                // Gives 6 frames when Action is negative, the size is unknown, or the picture is
                // wide, and 3 otherwise. For example, 120x30 gives 600 > 570, which is wide, so 6;
                // 57x15 gives 285 = 285, which is not wide, so 3.
                use->frames = action < 0 || !size || wide ? 6 : 3;
                // Without a "frame" key the icon and system-menu buttons lose their picture.
                if (action == 3 || action == 11) uses.pop_back();
            }
        }
    }

    void PushButtons() {
        const std::string s = "Buttons";
        // The face has 5 frames and a missing Trans defaults to 0 (opaque), unlike the borders,
        // whose default is 1.
        if (PictureUse* face = Add("Buttons", s, "Bitmap", PictureRole::Other)) {
            face->frames = 5;
            Margins(*face, s);
            face->keying = Int(s, "Trans", 0) == 0 ? Keying::Opaque : Keying::Transparent;
        }
        for (const char* glyph : {"CheckButton", "RadioButton"}) {
            PictureUse* use = Add(std::string("Buttons.") + glyph, s, glyph, PictureRole::CheckOrRadio);
            if (use == nullptr) continue;
            use->keying = Keying::Unchecked;
            use->frames = Int(s, std::string(glyph) + "Frame", 0);
            // Without a frame count the frames are taken from the width: the cell is 13 wide when
            // the height is under 16, else 16, with at least 4. For example, 104x13 gives 8
            // frames, 48x16 gives 3 and is raised to 4, and an unknown size gives 4.
            if (use->frames == 0) {
                use->frameGiven = false;
                std::optional<PictureSize> size = Size(use->value);
                int cell = size && size->height < 16 ? 13 : 16;
                use->frames = std::max(4, size ? size->width / cell : 0);
            }
        }
    }

    // Overwrites all four margins, and each missing key becomes 0.
    void Margins(PictureUse& use, const std::string& section) const {
        use.left = Int(section, "LeftWidth", 0);
        use.top = Int(section, "TopHeight", 0);
        use.right = Int(section, "RightWidth", 0);
        use.bottom = Int(section, "BottomHeight", 0);
    }

    void Objects() {
        for (const ObjectSection& s : kObjectSections) {
            const std::string section = s.name;
            const char* pictureKey = s.reader == Reader::Progress ? "Bitmap" : "Image";
            // Only the Scrollbar section gets its own role; Columns sections get Columns and every
            // other section gets Other.
            PictureRole role = section == "Scrollbar"        ? PictureRole::Scrollbar
                               : s.reader == Reader::Columns ? PictureRole::Columns
                                                             : PictureRole::Other;
            PictureUse* use = Add(section, section, pictureKey, role);
            if (use == nullptr) continue;
            // Columns sections keep whatever margins Add left.
            if (s.reader != Reader::Columns) Margins(*use, section);
            use->keying = s.reader == Reader::Columns     ? Keying::Unchecked
                          : Int(section, "Trans", 0) == 0 ? Keying::Opaque
                                                          : Keying::Transparent;
            use->frames = FramesOf(s);
            // Tab.Pane margins are capped at 4 each and forced opaque whatever its Trans key says.
            if (section == "Tab.Pane") {
                use->left = std::min(use->left, 4);
                use->top = std::min(use->top, 4);
                use->right = std::min(use->right, 4);
                use->bottom = std::min(use->bottom, 4);
                use->keying = Keying::Opaque;
            }
            // Copied before the next Add, because the push_back can move the vector and leave use
            // dangling.
            const int frames = use->frames;
            if (s.secondKey == nullptr) continue;
            // The second use's object is the section and key joined by a dot, e.g. "Tabs.Border";
            // Border sections other than Tabs and UpDown keep it as Add leaves it.
            PictureUse* second = Add(section + "." + s.secondKey, section, s.secondKey, PictureRole::Other);
            if (second == nullptr) continue;
            if (section == "Tabs") {
                // The pane: one frame, drawn opaque with fixed margins unless Style 1 uses Tab.Pane.
                second->left = 4;
                second->top = 5;
                second->right = 4;
                second->bottom = 4;
                second->keying = Keying::Opaque;
            } else if (section.rfind("UpDown.", 0) == 0) {
                second->frames = frames;  // glyphs: one per arrow frame, centred, transparent
            }
        }
    }

    // Progress gives 1 frame when Style is nonzero, else 2. The scroll thumbs read FrameCount,
    // which defaults to 3 and is at least 1. A nonzero table count wins next; otherwise the Frame
    // key is used, at least 1, except Headerbar, where 0 or a missing key gives 5.
    int FramesOf(const ObjectSection& s) const {
        const std::string section = s.name;
        if (s.reader == Reader::Progress) return Int(section, "Style", 0) != 0 ? 1 : 2;
        if (section == "HorzScrollThumb" || section == "VertScrollThumb")
            return std::max(1, Int(section, "FrameCount", 3));
        if (s.frames != 0) return s.frames;
        const int given = Int(section, "Frame", 0);
        if (section == "Headerbar" && given == 0) return 5;
        return std::max(1, given);
    }
};

}  // namespace

// Cuts after the last backslash, slash or colon, so "C:\skin\a.bmp" gives "a.bmp"; a value ending
// in a separator gives "".
std::string FileNameOf(const std::string& value) {
    size_t cut = value.find_last_of("\\/:");
    return cut == std::string::npos ? value : value.substr(cut + 1);
}

// This lowercase file name is the key sizeOf is asked with.
std::string MemberNameOf(const std::string& value) {
    return AsciiLowerCase(FileNameOf(value));
}

// Compared in upper case, so these four names are excluded from caption buttons in any case.
bool IsDroppedButtonName(const std::string& section) {
    const std::string upper = Upper(section);
    return upper == "BUTTONS" || upper == "BUTTON.RADIO" || upper == "BUTTON.CHECKBOX" || upper == "BUTTON";
}

// Any section starting with "button" in any case, such as "Button1" or "ButtonClose", except the
// four dropped names.
bool IsCaptionButtonSection(const std::string& section) {
    return StartsWith(Upper(section), "BUTTON") && !IsDroppedButtonName(section);
}

// Dropped only when Action is -1 and Visibility is not 0; a missing Visibility reads as -1, so
// Action=-1 alone drops it, while adding Visibility=0 keeps it.
bool IsKeptCaptionButton(const skin::TQuickIni& ini, const std::string& section) {
    return !(ini.ReadInteger(section, "Action", 0) == -1 && ini.ReadInteger(section, "Visibility", -1) != 0);
}

// The order of the passes sets the order of the returned uses; caption buttons follow the ini's
// section order.
std::vector<PictureUse> PictureUses(const skin::TQuickIni& ini, const PictureSizeOf& sizeOf) {
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    Reading reading{ini, sizeOf, {}};
    reading.Borders();
    reading.CaptionButtons(sections);
    reading.PushButtons();
    reading.Objects();
    return reading.uses;
}

// Returns lowercase keys, or an empty list for a section it does not know. The exact "Colours"
// check runs before the "COLOUR" prefix check, so Colours gets the colour names while "Colour1"
// gets only "color".
std::vector<std::string> KnownKeys(const std::string& section) {
    static const std::vector<std::string> kObjectKeys = {"image",
                                                         "style",
                                                         "leftwidth",
                                                         "rightwidth",
                                                         "topheight",
                                                         "bottomheight",
                                                         "frame",
                                                         "trans",
                                                         "tile",
                                                         "normalcolour",
                                                         "mouseovercolour",
                                                         "pressedcolour",
                                                         "normalcolour2",
                                                         "mouseovercolour2",
                                                         "pressedcolour2"};
    std::vector<std::string> keys;
    const std::string upper = Upper(section);
    // Four pieces times six suffixes give 24 keys, such as "lefttopheight", followed by 18 named
    // keys.
    if (SameTextAscii(section, "Personality")) {
        for (const char* piece : kBorderPieces)
            for (const char* suffix : {"", "TopHeight", "BotHeight", "Frame", "Stretch", "Trans"})
                keys.push_back(AsciiLowerCase(std::string(piece) + suffix));
        for (const char* key :
             {"menubar", "tilemenu", "tileleftmenu", "tilerightmenu", "textback", "textshift", "textshiftvert",
              "textrightclip", "textalignment", "textbackground", "txtbackleft", "txtbackright", "activetextr",
              "activetextg", "activetextb", "inactivetextr", "inactivetextg", "inactivetextb"})
            keys.push_back(key);
    } else if (SameTextAscii(section, "Fonts")) {
        keys = {"fontheight"};
    } else if (SameTextAscii(section, "Colours")) {
        for (const std::string& key : ColourKeys()) keys.push_back(AsciiLowerCase(key));
    } else if (SameTextAscii(section, "Buttons")) {
        keys = {"leftwidth",        "rightwidth",    "topheight",        "bottomheight",     "trans",
                "bitmap",           "tile",          "checkbutton",      "radiobutton",      "normalcolour",
                "mouseovercolour",  "pressedcolour", "radiobuttonframe", "checkbuttonframe", "normalcolour2",
                "mouseovercolour2", "pressedcolour2"};
    } else if (IsCaptionButtonSection(section)) {
        keys = {"action",      "align",     "xcoord", "ycoord",     "visibility",
                "visibility1", "combineop", "frame",  "buttonimage"};
    } else if (StartsWith(upper, "COLOUR")) {
        keys = {"color"};
    } else if (SameTextAscii(section, "Customcolors")) {
        // Adds color0 through color9.
        for (char digit = '0'; digit <= '9'; ++digit) keys.push_back(std::string("color") + digit);
    } else if (const ObjectSection* s = FindObjectSection(section)) {
        switch (s->reader) {
            case Reader::Object:
                keys = kObjectKeys;
                break;
            // Border sections have no "frame" key but add their second picture key, e.g. "border"
            // or "glyphimage".
            case Reader::Border:
                for (const std::string& key : kObjectKeys)
                    if (key != "frame") keys.push_back(key);
                keys.push_back(AsciiLowerCase(s->secondKey));
                break;
            case Reader::BoxLabel:
                for (const std::string& key : kObjectKeys)
                    if (key != "frame") keys.push_back(key);
                for (const char* key : {"backgroundalignment", "backgroundleftshift", "backgroundrightshift"})
                    keys.push_back(key);
                break;
            case Reader::Progress:
                keys = {"bitmap", "style", "leftwidth", "rightwidth", "topheight", "bottomheight", "trans", "tile"};
                break;
            case Reader::Columns:
                keys = {"image"};
                break;
        }
        // Matches FramesOf, which reads FrameCount only for these two thumbs.
        if (SameTextAscii(section, "HorzScrollThumb") || SameTextAscii(section, "VertScrollThumb"))
            keys.push_back("framecount");
    }
    return keys;
}

// These four sections and every caption button are always drawn; Tab.Pane is drawn only when Tabs
// has Style=1; any other section is drawn only if the table marks it, and unknown sections are not
// drawn.
bool PlayerDrawsSection(const skin::TQuickIni& ini, const std::string& section) {
    for (const char* always : {"Personality", "Fonts", "Colours", "Buttons"})
        if (SameTextAscii(section, always)) return true;
    if (IsCaptionButtonSection(section)) return true;
    if (SameTextAscii(section, "Tab.Pane")) return ini.ReadInteger("Tabs", "Style", 0) == 1;
    const ObjectSection* s = FindObjectSection(section);
    return s != nullptr && s->drawnByPlayer;
}

// Sixteen colour names in the player's order; KnownKeys lowercases them for the Colours section.
const std::vector<std::string>& ColourKeys() {
    static const std::vector<std::string> kKeys = {"ButtonFace", "WindowText",      "ButtonText",  "ButtonHilight",
                                                   "Scrollbar",  "Buttonlight",     "HilightText", "ButtonShadow",
                                                   "Hilight",    "ButtonDkShadow",  "Menubar",     "MenuBarText",
                                                   "Menu",       "TitleTextActive", "MenuText",    "TitleTextNoActive"};
    return kKeys;
}

}  // namespace skinpack
