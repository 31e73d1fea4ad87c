/*
 * Exercises the settings file end to end: a test puts YAML text on disk, reads or sets values
 * through the settings functions, then compares the bytes left in the file as well as the typed
 * values read back. Most checks come in pairs, since a value can read back properly while the
 * rewrite has harmed its neighbours. Two parameterised suites pin the written form of texts and
 * numbers by replacing one line of a known four-line file. The later tests cover refusal: a file
 * that cannot be taken must raise SettingsError and stay byte for byte as it was. The last ones
 * cover what the start does, the check of the values and the removal of leftover temporary files.
 */
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "data/settings_file.h"
#include "data_fixture.h"

namespace {

// Reads the file afresh on every call, so a call after a write sees that write. A closing line
// break adds no empty line at the end, and an empty file gives an empty list.
std::vector<std::string> settings_lines() {
    std::istringstream content(read_text_file(settings_path()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(content, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Gives the raw written form after the key, quotes included, which get_value_setting would have
// resolved away. For "Max User Debt" (13 characters) the value starts at 15, past the colon and
// the space.
std::string settings_line(const std::string& key) {
    for (const std::string& line : settings_lines()) {
        if (line.starts_with(key + ": ")) {
            return line.substr(key.size() + 2);
        }
    }
    // Returned rather than thrown, so that a failed comparison prints which key was absent.
    return "(no line for " + key + ")";
}

// The keys stand in the order the writer uses, so setting one of them changes just its own line.
// The password is quoted the way the writer quotes a text that looks like a number.
const char* const hand_written_defaults =
    "Admin Password: '7061'\n"
    "Guest Mode Enabled: false\n"
    "Launch Program Setup Wizard: true\n"
    "Max User Debt: 30.0\n";

// Writes no settings file itself: a test begins with init_settings or with content of its own, and
// the test of a missing file relies on there being none.
class Settings : public testing::Test {
  protected:
    void SetUp() override { init_directory(); }
};

}  // namespace

// Looks at the raw lines first and the typed values after, so that the form on disk and the way it
// is read are both fixed.
TEST_F(Settings, AFreshFileHasFourSortedLinesWithTheHashedDefaultPassword) {
    init_settings();
    const std::vector<std::string> lines = settings_lines();
    // An ASSERT, because the lines below index four elements and would run past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_TRUE(lines[0].starts_with("Admin Password: $argon2id$")) << lines[0];
    EXPECT_EQ(lines[1], "Guest Mode Enabled: false");
    EXPECT_EQ(lines[2], "Launch Program Setup Wizard: true");
    EXPECT_EQ(lines[3], "Max User Debt: 30.0");

    const SettingValue password = get_value_setting("Admin Password");
    ASSERT_TRUE(std::holds_alternative<std::string>(password));
    // "Admin Password: " is 16 characters long, so the rest of the line must equal the parsed
    // value, with no quotes or escapes between them.
    EXPECT_EQ(std::get<std::string>(password), lines[0].substr(16));  // the hash stands plain
    EXPECT_TRUE(verify_password(get_default_admin_password(), std::get<std::string>(password)));
    // SettingValue is a variant, and two variants are equal only when they hold the same type. The
    // comparison therefore also proves that this is a bool and not the text "false".
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{false});
    EXPECT_EQ(get_value_setting("Launch Program Setup Wizard"), SettingValue{true});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
}

TEST_F(Settings, AnExistingFileIsNeverReplacedAtStartUp) {
    // Lacks three of the four default keys and carries a comment. Filling in defaults or passing
    // the file through the writer would change these bytes.
    const std::string partial = "Guest Mode Enabled: true\n# kept as it is\n";
    write_text_file(settings_path(), partial);
    init_settings();
    EXPECT_EQ(read_text_file(settings_path()), partial);
}

TEST_F(Settings, SettingOneKeyRewritesTheWholeFileAndOnlyThatLine) {
    write_text_file(settings_path(), hand_written_defaults);
    set_value_setting("Max User Debt", 25.5);
    EXPECT_EQ(read_text_file(settings_path()),
              "Admin Password: '7061'\n"
              "Guest Mode Enabled: false\n"
              "Launch Program Setup Wizard: true\n"
              "Max User Debt: 25.5\n");
    // A second write on top of the first: 25.5 must survive it, which shows that the writer starts
    // from the file as it now stands.
    set_value_setting("Guest Mode Enabled", true);
    EXPECT_EQ(settings_line("Guest Mode Enabled"), "true");
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{true});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{25.5});
    // The temporary file of each write is gone once it has replaced the file.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator("Data"), std::filesystem::directory_iterator()), 1);
}

// The keys are out of order here, and the nested value and the texts are in forms a person might
// type. One write sorts the keys and rewrites the nested value with double-quoted strings, yet
// keeps what it means.
TEST_F(Settings, KeysAreWrittenInOrderAndUnknownOnesSurvive) {
    write_text_file(settings_path(),
                    "Zeta: 1\n"
                    "Max User Debt: 30\n"
                    "Nested: {list: [1, two, 'x: y'], empty: []}\n"
                    "Admin Password: plain\n"
                    "Alpha: ' spaced'\n"
                    "Launch Program Setup Wizard: true\n"
                    "Guest Mode Enabled: false\n");
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});  // a whole number typed by hand

    set_value_setting("Launch Program Setup Wizard", false);
    // The debt stays "30" and does not become "30.0": a value that was not set keeps its number as
    // typed, although it reads as the double 30.0.
    EXPECT_EQ(read_text_file(settings_path()),
              "Admin Password: plain\n"
              "Alpha: ' spaced'\n"
              "Guest Mode Enabled: false\n"
              "Launch Program Setup Wizard: false\n"
              "Max User Debt: 30\n"
              "Nested: {\"list\": [1, \"two\", \"x: y\"], \"empty\": []}\n"
              "Zeta: 1\n");
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
    EXPECT_EQ(get_value_setting("Alpha"), SettingValue{std::string(" spaced")});

    // "New Key" sorts after "Nested" because 's' comes before 'w' in the third place, so it lands
    // at index 6, between "Nested" and "Zeta".
    set_value_setting("New Key", std::string("added"));
    EXPECT_EQ(settings_lines()[4], "Max User Debt: 30");
    EXPECT_EQ(settings_lines()[5], "Nested: {\"list\": [1, \"two\", \"x: y\"], \"empty\": []}");
    EXPECT_EQ(settings_lines()[6], "New Key: added");
}

// A stored password need not be a hash: verify_password also takes plain text. The quotes in the
// file are no part of it, and neither a trailing space nor a missing last digit is forgiven.
TEST_F(Settings, APlainTextAdminPasswordIsComparedExactly) {
    write_text_file(settings_path(), hand_written_defaults);
    const std::string stored = std::get<std::string>(get_value_setting("Admin Password"));
    EXPECT_EQ(stored, "7061");
    EXPECT_TRUE(verify_password("7061", stored));
    EXPECT_FALSE(verify_password("7061 ", stored));
    EXPECT_FALSE(verify_password("706", stored));
}

// One case: the text handed to the setter, and what must then stand after the key and its colon in
// the file, quotes and escapes included.
struct TextForm {
    const char* text;
    const char* written;
};

// GoogleTest finds this through the parameter's namespace and uses it to name a case in its
// output. PrintToString escapes line breaks and control characters, which would otherwise garble
// the report.
std::ostream& operator<<(std::ostream& stream, const TextForm& form) {
    return stream << testing::PrintToString(std::string(form.text));
}

class SettingTextForm : public testing::TestWithParam<TextForm> {
  protected:
    // The file is laid down anew for each case, so no case sees the password written by another.
    void SetUp() override {
        init_directory();
        write_text_file(settings_path(), hand_written_defaults);
    }
};

// Text is plain wherever a YAML reader reads it back as the same text, and quoted otherwise.
TEST_P(SettingTextForm, IsWrittenSoThatItReadsBackAsTheSameText) {
    // The length is taken up to the first NUL, so a text in the table cannot contain one.
    const std::string text(GetParam().text, std::char_traits<char>::length(GetParam().text));
    set_value_setting("Admin Password", text);
    EXPECT_EQ(settings_line("Admin Password"), GetParam().written);
    EXPECT_EQ(get_value_setting("Admin Password"), SettingValue{text});
    // A text with a line break must stay on one line as an escape. Written raw, "line\nbreak"
    // would make five lines here.
    EXPECT_EQ(settings_lines().size(), 4u);
}

// Three forms are expected. Plain text serves where nothing can be misread: the apostrophe in
// "it's" is not at the start, and commas and brackets matter only inside a flow collection. Single
// quotes keep numbers, dates, booleans, nulls, leading indicators and outer spaces as text, with
// an inner single quote doubled, so 'q' becomes '''q'''. Double quotes are for control characters,
// as single quotes have no escapes. There a backslash must be doubled too.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingTextForm,
    testing::Values(
        TextForm{.text = "hunter2", .written = "hunter2"},
        TextForm{.text = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA",
                 .written = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"},
        TextForm{.text = "two words", .written = "two words"}, TextForm{.text = "it's", .written = "it's"},
        TextForm{.text = "a,b[c]", .written = "a,b[c]"}, TextForm{.text = "7061", .written = "'7061'"},
        TextForm{.text = "-12", .written = "'-12'"}, TextForm{.text = "3.5", .written = "'3.5'"},
        TextForm{.text = "1e3", .written = "'1e3'"}, TextForm{.text = "0x1F", .written = "'0x1F'"},
        TextForm{.text = "1_000", .written = "'1_000'"}, TextForm{.text = "12:30", .written = "'12:30'"},
        TextForm{.text = "2024-01-31", .written = "'2024-01-31'"},
        TextForm{.text = "true", .written = "'true'"}, TextForm{.text = "False", .written = "'False'"},
        TextForm{.text = "yes", .written = "'yes'"}, TextForm{.text = "off", .written = "'off'"},
        TextForm{.text = "null", .written = "'null'"}, TextForm{.text = "~", .written = "'~'"},
        TextForm{.text = "", .written = "''"}, TextForm{.text = " lead", .written = "' lead'"},
        TextForm{.text = "trail ", .written = "'trail '"}, TextForm{.text = "a: b", .written = "'a: b'"},
        TextForm{.text = "ends:", .written = "'ends:'"}, TextForm{.text = "a #b", .written = "'a #b'"},
        TextForm{.text = "#x", .written = "'#x'"}, TextForm{.text = "-x", .written = "'-x'"},
        TextForm{.text = "&anchor", .written = "'&anchor'"},
        TextForm{.text = "*alias", .written = "'*alias'"}, TextForm{.text = "!tag", .written = "'!tag'"},
        TextForm{.text = "|", .written = "'|'"}, TextForm{.text = "%x", .written = "'%x'"},
        TextForm{.text = "@x", .written = "'@x'"}, TextForm{.text = "'q'", .written = "'''q'''"},
        TextForm{.text = "\"q\"", .written = "'\"q\"'"},
        TextForm{.text = "line\nbreak", .written = "\"line\\nbreak\""},
        TextForm{.text = "tab\tin", .written = "\"tab\\tin\""},
        TextForm{.text = "bell\a", .written = "\"bell\\x07\""},
        TextForm{.text = "back\\slash\n", .written = "\"back\\\\slash\\n\""}));

// One case: the double handed to the setter and its exact expected text.
struct NumberForm {
    double number;
    const char* written;
};

// Names a case by its expected text, which is easier to recognise in a report than the bytes of
// the struct.
std::ostream& operator<<(std::ostream& stream, const NumberForm& form) {
    return stream << form.written;
}

class SettingNumberForm : public testing::TestWithParam<NumberForm> {
  protected:
    void SetUp() override {
        init_directory();
        write_text_file(settings_path(), hand_written_defaults);
    }
};

// The shortest text that reads back as the same double, always with a decimal point.
TEST_P(SettingNumberForm, IsTheShortestRoundTripWithAPoint) {
    set_value_setting("Max User Debt", GetParam().number);
    EXPECT_EQ(settings_line("Max User Debt"), GetParam().written);
    // An exact comparison of doubles, with no tolerance: a text that lost even the last bit would
    // fail.
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{GetParam().number});
}

// 30.0 and -7.0 gain a point they would not need as bare digits, and in 1.0e+20 the point goes
// before the exponent. 123456789012345680.0 stays written out, its digits being shorter than an
// exponent form with the same precision. 2.675 has no exact double, yet those four digits are
// enough to find the same one again.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SettingNumberForm,
    testing::Values(
        NumberForm{.number = 30.0, .written = "30.0"}, NumberForm{.number = 25.5, .written = "25.5"},
        NumberForm{.number = 100.25, .written = "100.25"}, NumberForm{.number = 0.1, .written = "0.1"},
        NumberForm{.number = -7.0, .written = "-7.0"}, NumberForm{.number = 1e20, .written = "1.0e+20"},
        NumberForm{.number = 1.5e-7, .written = "1.5e-07"}, NumberForm{.number = 2.675, .written = "2.675"},
        NumberForm{.number = 123456789012345680.0, .written = "123456789012345680.0"}));

// A tag is looked for in the whole document, not just in the value asked for: the bad tag sits on
// "Extra" while "Max User Debt" is read.
TEST_F(Settings, TagsAskingForAnythingButPlainDataAreRefused) {
    for (const char* value : {"!!python/object/apply:os.system ['echo hi']", "!local thing",
                              "!!binary aGk=", "!!set {a: null}", "!<tag:example.com,2000:app> x"}) {
        SCOPED_TRACE(value);
        write_text_file(settings_path(), std::string(hand_written_defaults) + "Extra: " + value + "\n");
        expect_failure<SettingsError>([&] { get_value_setting("Max User Debt"); }, "tag");
        EXPECT_THROW(set_value_setting("Max User Debt", 1.0), SettingsError);
    }
    // The core tags of plain data are fine and type the value as they say.
    write_text_file(settings_path(),
                    "Admin Password: !!str 7061\nMax User Debt: !!float 30\nGuest Mode Enabled: ! true\n");
    EXPECT_EQ(get_value_setting("Admin Password"), SettingValue{std::string("7061")});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{30.0});
    // A lone "!" marks a value as plain text, so this reads as the string "true" and not as the
    // boolean.
    EXPECT_EQ(get_value_setting("Guest Mode Enabled"), SettingValue{std::string("true")});
}

// Two kinds of failure: a missing or unusable file is named by its path, and a missing key in a
// good file by the key in quotes.
TEST_F(Settings, AMissingKeyOrAnUnreadableFileIsAFailureThatNamesIt) {
    expect_failure<SettingsError>([&] { get_value_setting("Max User Debt"); }, "Data/Settings.yaml");

    write_text_file(settings_path(), "Admin Password: x\nGuest Mode Enabled: false\n");
    expect_failure<SettingsError>([&] { get_value_setting("Max User Debt"); }, "\"Max User Debt\"");

    // In turn: an unclosed list, an alias without an anchor, broken indentation, two documents, an
    // empty file, a list and a bare text where a map is needed, and a list that contains itself.
    // The last holds a good "Max User Debt", so one bad value elsewhere is enough to refuse the
    // file.
    for (const char* content : {"Admin Password: [unclosed\n", "Admin Password: *undefined\n",
                                "Admin Password: a\n  Max User Debt: 1.0\n", "a: 1\n---\nb: 2\n", "",
                                "- a list\n", "just text\n", "Max User Debt: 1.0\nLoop: &loop [*loop]\n"}) {
        SCOPED_TRACE(content);
        write_text_file(settings_path(), content);
        expect_failure<SettingsError>([&] { get_value_setting("Max User Debt"); }, "Data/Settings.yaml");
        // A failed read writes nothing.
        EXPECT_THROW(set_value_setting("Max User Debt", 1.0), SettingsError);
        EXPECT_EQ(read_text_file(settings_path()), content);
    }
}

// Unlike a forbidden tag, a known tag on an unfitting value does not block writing. The setter
// replaces the value without having to read the old one, and the tag goes with it.
TEST_F(Settings, AValueThatContradictsItsTagFailsToReadButCanBeReplaced) {
    write_text_file(settings_path(), "Max User Debt: !!float lots\n");
    EXPECT_THROW(get_value_setting("Max User Debt"), SettingsError);
    set_value_setting("Max User Debt", 12.0);
    EXPECT_EQ(read_text_file(settings_path()), "Max User Debt: 12.0\n");
}

// The first value wins on reading, and a rewrite of another key drops the second for good. This is
// the lenient path of get and set; check_settings_file refuses a repeated key.
TEST_F(Settings, ARepeatedKeyCountsOnceTheFirstTime) {
    write_text_file(settings_path(), "Max User Debt: 10.0\nMax User Debt: 20.0\nGuest Mode Enabled: false\n");
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{10.0});
    set_value_setting("Guest Mode Enabled", true);
    EXPECT_EQ(read_text_file(settings_path()), "Guest Mode Enabled: true\nMax User Debt: 10.0\n");
}

// Unquoted, these would read as numbers or a boolean. Taken as such, "007" would lose its zeros
// and "1e400" would overflow a double, and the owner could no longer log in with what was typed.
TEST_F(Settings, AHandWrittenAdminPasswordIsTheTextAsWritten) {
    for (const char* password : {"7061", "007", "true", "1e400", "0x1F", "-.inf"}) {
        SCOPED_TRACE(password);
        write_text_file(settings_path(),
                        std::string("Admin Password: ") + password + "\nMax User Debt: 30\n");
        EXPECT_EQ(get_value_setting("Admin Password"), SettingValue{std::string(password)});
        // Rewriting another setting keeps it the same text.
        set_value_setting("Max User Debt", 25.0);
        EXPECT_EQ(get_value_setting("Admin Password"), SettingValue{std::string(password)});
    }
    // Other settings keep their types.
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{25.0});
}

TEST_F(Settings, DamagedFilesAreRefusedEarlyAndNameTheFile) {
    std::string many_lines;
    // The growing size goes into each key, so no key repeats and the length of the file is what is
    // wrong with it.
    while (many_lines.size() <= largest_settings_file) {
        many_lines += "Filler " + std::to_string(many_lines.size()) + ": some text\n";
    }
    // The 60,000 brackets stay below 64 KiB, so the size limit is not what stops them. The 100
    // braces do the same with a far shorter file.
    const std::vector<std::string> damaged{
        ",",                                                  // loops yaml-cpp's reader of several documents
        many_lines,                                           // over 64 KiB
        "Max User Debt: " + std::string(30'000, '7') + "\n",  // overflowed std::regex
        "Max User Debt: 1.0\nNote: " + std::string(longest_setting_text + 1, 'x') + "\n",
        std::string(60'000, '['),
        "Max User Debt: 1.0\n" + std::string(100, '{'),
    };
    for (const std::string& content : damaged) {
        // Some of these contents are tens of thousands of characters long, so the trace keeps the
        // first 40.
        SCOPED_TRACE(content.substr(0, 40));
        write_text_file(settings_path(), content);
        expect_failure<SettingsError>([&] { get_value_setting("Max User Debt"); }, "Data/Settings.yaml");
        EXPECT_THROW(set_value_setting("Max User Debt", 1.0), SettingsError);
        EXPECT_EQ(read_text_file(settings_path()), content);
    }
}

TEST_F(Settings, LongTextsAndKeysAddedByHandNeverBlockLaterWrites) {
    const std::string text(3000, 't');
    const std::string key(1500, 'k');
    // The key uses the explicit "? key" form because YAML allows an ordinary "key: value" key no
    // more than 1024 characters, and this one has 1500.
    write_text_file(settings_path(), "Max User Debt: 30.0\nNote: " + text + "\n? " + key + "\n: short\n");
    set_value_setting("Max User Debt", 20.0);
    set_value_setting("Long", text + " end");
    EXPECT_EQ(get_value_setting("Note"), SettingValue{text});
    EXPECT_EQ(get_value_setting(key), SettingValue{std::string("short")});
    EXPECT_EQ(get_value_setting("Long"), SettingValue{text + " end"});
    EXPECT_EQ(get_value_setting("Max User Debt"), SettingValue{20.0});

    // What could not be read back is never written: the file stays as it was, and readable.
    const std::string before = read_text_file(settings_path());
    EXPECT_THROW(set_value_setting("Long", std::string(longest_setting_text + 1, 'x')), SettingsError);
    EXPECT_EQ(read_text_file(settings_path()), before);
    // Declared outside the try, so that the count is still there after the throw. A refused write
    // skips the increment, which leaves fillers as the number of writes accepted.
    int fillers = 0;
    try {
        for (; fillers < 100; ++fillers) {
            set_value_setting("Filler " + std::to_string(fillers), text);
        }
    } catch (const SettingsError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("64 KiB"));
    }
    // The file holds about 7.5 KB before the loop and each filler adds about 3 KB, so some 19 fit
    // in 64 KiB. The loose bounds show that the limit, and not the end of the loop, stopped it.
    EXPECT_GT(fillers, 10);
    EXPECT_LT(fillers, 100);
    EXPECT_LE(read_text_file(settings_path()).size(), largest_settings_file);
    // The last accepted filler is still readable, so the refused write after it did no harm.
    EXPECT_EQ(get_value_setting("Filler " + std::to_string(fillers - 1)), SettingValue{text});
}

// Several settings go into one replacement of the file: all of them or, when the file cannot take them,
// none, the file left exactly as it was.
TEST_F(Settings, SeveralSettingsAreWrittenTogetherOrNotAtAll) {
    write_text_file(settings_path(), "Max User Debt: 30.0\nZebra: kept\nGuest Mode Enabled: false\n");
    // A key given twice in one call takes its last value, 14.0, whereas a key repeated in the file
    // counts by its first.
    set_value_settings({{"Guest Mode Enabled", true}, {"Max User Debt", 12.5}, {"Max User Debt", 14.0}});
    EXPECT_EQ(read_text_file(settings_path()),
              "Guest Mode Enabled: true\nMax User Debt: 14.0\nZebra: kept\n");

    const std::string before = read_text_file(settings_path());
    // The first setting is good by itself and comes before the bad one. Writing them one at a time
    // would leave guest mode switched off.
    EXPECT_THROW(set_value_settings(
                     {{"Guest Mode Enabled", false}, {"Long", std::string(longest_setting_text + 1, 'x')}}),
                 SettingsError);
    EXPECT_EQ(read_text_file(settings_path()), before);
}

// What the start lets through is what every log-in and the Settings window can work with: a value that
// would end them is refused at once, naming its key, so the owner can mend the file by hand.
TEST_F(Settings, TheStartRefusesWhatALogInOrTheSettingsWindowCouldNotTakeNamingTheKey) {
    // Leaves out "Max User Debt", so that each case can give it once without making a repeated
    // key.
    const std::string others =
        "Admin Password: '7061'\nGuest Mode Enabled: false\nLaunch Program Setup Wizard: false\n";
    // The second member is a part of the expected message: usually the key in quotes, sometimes
    // more of the sentence.
    const struct {
        std::string lines;
        std::string named;  // empty: the file passes
    } cases[] = {
        {"Max User Debt: .nan\n", "\"Max User Debt\""},
        {"Max User Debt: .inf\n", "\"Max User Debt\""},
        {"Max User Debt: -.inf\n", "\"Max User Debt\""},
        {"Max User Debt: 0x" + std::string(300, 'F') + "\n", "\"Max User Debt\""},  // reads as infinite
        {"Max User Debt: -5.0\n", "\"Max User Debt\""},
        {"Max User Debt: 0\n", "\"Max User Debt\""},
        {"Max User Debt: 0.004\n", "\"Max User Debt\""},  // shown and compared as $0.00
        {"Max User Debt: thirty\n", "\"Max User Debt\""},
        {"Max User Debt: 30.0\nIdle Log Out Minutes: -.inf\n", "\"Idle Log Out Minutes\""},
        {"Max User Debt: 30.0\nIdle Admin Minutes: .inf\n", "\"Idle Admin Minutes\""},
        // A repeated key, even one that is no setting and even with one of its values quoted.
        {"Max User Debt: 30.0\nMax User Debt: .nan\n",
         "\"Max User Debt\" in Data/Settings.yaml is given more"},
        {"Max User Debt: 30.0\n'Guest Mode Enabled': true\n", "\"Guest Mode Enabled\""},
        {"Max User Debt: 30.0\nNote: a\nNote: b\n", "\"Note\""},
        {"Max User Debt: 30.0\n[a, b]: 1\n", "has a key that is not text"},
        {"Max User Debt: 0.005\n", ""},  // $0.01 once rounded
        {"Max User Debt: 30\n", ""},
        {"Max User Debt: 1e300\n", ""},
    };
    for (const auto& [lines, named] : cases) {
        SCOPED_TRACE(lines.substr(0, 60));
        write_text_file(settings_path(), others + lines);
        if (named.empty()) {
            EXPECT_NO_THROW(check_settings_file());
        } else {
            // The message is checked twice, once for the key or the complaint and once for the
            // path, as both must stand in it.
            expect_failure<SettingsError>([] { check_settings_file(); }, named);
            expect_failure<SettingsError>([] { check_settings_file(); }, "Data/Settings.yaml");
        }
    }
}

// Temporary files of writes that a kill cut short hold the admin password's hash: the start removes them,
// and nothing that merely looks like one.
TEST_F(Settings, TheStartRemovesTheTemporaryFilesOfCutShortWritesAndNothingElse) {
    init_settings();
    const std::string settings = read_text_file(settings_path());
    // The names to be removed: a leading dot, the file's name, two whole numbers and ".tmp".
    const std::vector<std::string> leftovers{".Settings.yaml.4242.0.tmp", ".Settings.yaml.1.17.tmp"};
    // Each of these breaks the pattern in one place: no leading dot, one number too few, a letter
    // in a number, an empty number, something after ".tmp", a third number, another file's name.
    const std::vector<std::string> kept{
        "Settings.yaml.4242.0.tmp", ".Settings.yaml.4242.tmp",    ".Settings.yaml.42a.0.tmp",
        ".Settings.yaml..0.tmp",    ".Settings.yaml.4242.0.tmp~", ".Settings.yaml.4242.0.1.tmp",
        ".Other.yaml.4242.0.tmp",
    };
    for (const std::string& name : leftovers) {
        write_text_file((data_root() / name).string(), settings);
    }
    for (const std::string& name : kept) {
        write_text_file((data_root() / name).string(), "mine");
    }
    // A directory and a symbolic link whose names do fit the pattern. Both must stay, so the name
    // alone does not decide.
    std::filesystem::create_directory(data_root() / ".Settings.yaml.9.9.tmp");
    // The target is made absolute because a relative one would be resolved from the link's own
    // folder, and the link would then dangle.
    std::filesystem::create_symlink(std::filesystem::absolute(settings_path()),
                                    data_root() / ".Settings.yaml.8.8.tmp");

    const auto names = [] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(data_root())) {
            found.insert(entry.path().filename().string());
        }
        return found;
    };
    // Taken once everything is in place, so the directory, the link and the settings file are
    // among the names that must remain.
    std::set<std::string> expected = names();
    for (const std::string& name : leftovers) {
        expected.erase(name);
    }
    // The result is the number of files removed: the two leftovers, without the directory or the
    // link.
    EXPECT_EQ(remove_settings_temporaries(), 2);
    EXPECT_EQ(names(), expected);
    for (const std::string& name : kept) {
        EXPECT_EQ(read_text_file((data_root() / name).string()), "mine") << name;
    }
    // The link points at this file, so this also shows that nothing was changed through it.
    EXPECT_EQ(read_text_file(settings_path()), settings);

    // The start does it before anything reads the settings, and touches no other file.
    write_text_file((data_root() / leftovers[0]).string(), settings);
    init_storage();
    std::set<std::string> after_start = names();
    // The database is the one new name allowed after the start. With it set aside, the folder must
    // match the earlier list, the leftover put back above being gone again.
    after_start.erase("Database.db");
    EXPECT_EQ(after_start, expected);
    EXPECT_EQ(read_text_file(settings_path()), settings);
}
