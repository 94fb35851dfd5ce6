// The bytes a terminal sends for each key, and the command each key gives.
#include "key_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace xmplay;

// The keys in bytes, as far as they are whole.
std::vector<KeyPress> Keys(std::string bytes, bool complete) {
    // Takes keys until TakeKey gives none, each call removing its bytes from this copy; with
    // complete true a trailing lone ESC comes out as Escape.
    std::vector<KeyPress> keys;
    while (auto press = TakeKey(bytes, complete))
        keys.push_back(*press);
    return keys;
}

TEST(XmplayKeys, ArrowsEscAndCharactersFromTheTerminalsBytes) {
    // Eight inputs: a, ESC [ C, ESC O D, ESC [1;5A, space, ESC [3~, q and a lone ESC; both arrow
    // forms are recognised and the two unknown sequences yield no key.
    std::vector<KeyPress> keys = Keys("a\033[C\033OD\033[1;5A \033[3~q\033", true);
    ASSERT_EQ(keys.size(), 6u); // Ctrl-Up and Delete are no keys of ours
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[1].key, Key::Right);
    EXPECT_EQ(keys[2].key, Key::Left);
    EXPECT_EQ(keys[3].character, ' ');
    EXPECT_EQ(keys[4].character, 'q');
    EXPECT_EQ(keys[5].key, Key::Escape);
}

TEST(XmplayKeys, AnEscapeSequenceCutShortWaitsForItsRest) {
    // Without more bytes to come a cut-short sequence gives nothing and stays in pending
    // untouched; its final byte then completes it as Right.
    for (std::string bytes : {"\033[", "\033[1;"}) {
        std::string pending = bytes;
        EXPECT_FALSE(TakeKey(pending, false)) << bytes.size();
        EXPECT_EQ(pending, bytes);
        pending += "C";
        EXPECT_EQ(TakeKey(pending, false)->key, Key::Right);
    }
    // A lone ESC is Esc once no more comes.
    std::string esc = "\033";
    // The same lone ESC waits while more may come and is Escape once complete is true.
    EXPECT_FALSE(TakeKey(esc, false));
    EXPECT_EQ(TakeKey(esc, true)->key, Key::Escape);
}

TEST(XmplayKeys, EachKeysCommand) {
    struct Case {
        KeyPress press;
        Action action;
        int channel = 0;
    };
    // Digits 1 to 9 toggle channels 0 to 8 and 0 toggles channel 9; capital Q does nothing, and
    // every other command must carry channel 0, the default here.
    const Case cases[] = {
        {{Key::Character, 'q'}, Action::Quit},
        {{Key::Escape}, Action::Quit},
        {{Key::Character, ' '}, Action::Pause},
        {{Key::Left}, Action::PreviousOrder},
        {{Key::Right}, Action::NextOrder},
        {{Key::Character, 'n'}, Action::NextModule},
        {{Key::Character, 'p'}, Action::PreviousModule},
        {{Key::Character, '1'}, Action::ToggleChannel, 0},
        {{Key::Character, '9'}, Action::ToggleChannel, 8},
        {{Key::Character, '0'}, Action::ToggleChannel, 9},
        {{Key::Character, '!'}, Action::UnmuteAll},
        {{Key::Character, 'l'}, Action::ToggleLooping},
        {{Key::Character, 'h'}, Action::ShowKeys},
        {{Key::Character, '?'}, Action::ShowKeys},
        {{Key::Character, 'Q'}, Action::None},
    };
    for (const Case& c : cases) {
        Command command = CommandFor(c.press);
        EXPECT_EQ(command.action, c.action) << c.press.character;
        EXPECT_EQ(command.channel, c.channel) << c.press.character;
    }
}

} // namespace
