// Word-to-code tables of the GUI keys.
#include "parsing/interface/gui_keyword_values.hpp"

#include <array>
#include <string>

#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"

namespace parsers {

namespace {

// One spelling and its code. Codes must not be negative, because -1 is the answer for no match.
struct word_code {
	std::string_view word; // lower case
	int32_t code;
};

// Ignores the case of value but relies on lower-case words in the table. Several spellings may
// share a code, as center and centre do.
template<size_t n>
int32_t find_ci(std::array<word_code, n> const& table, std::string_view value) noexcept {
	for(auto const& e : table) {
		if(equals_lower_ci(value, e.word))
			return e.code;
	}
	return -1;
}

// Case and spelling both count here: Click is not found in click_sounds, nor 1.0 in step_sizes.
template<size_t n>
int32_t find_exact(std::array<word_code, n> const& table, std::string_view value) noexcept {
	for(auto const& e : table) {
		if(value == e.word)
			return e.code;
	}
	return -1;
}

constexpr std::array<word_code, 9> orientations{{
	{"upper_left", 0},
	{"upperl_left", 0},
	{"upper_right", 1},
	{"lower_left", 2},
	{"lower_right", 3},
	{"center_up", 4},
	{"center_down", 5},
	{"center", 6},
	{"centre", 6},
}};

constexpr std::array<word_code, 4> quarter_turns{{
	{"-1.5708", 2},
	{"-1.570796", 2},
	{"1.5708", 1},
	{"1.570796", 1},
}};

// One table for buttons, text boxes and overlapping boxes. The codes run from 0 to 3 and so take
// two bits.
constexpr std::array<word_code, 5> alignments{{
	{"left", 0},
	{"right", 1},
	{"center", 2},
	{"centre", 2},
	{"justified", 3},
}};

// The codes start at 1, so bits left at 0 stand for none of these words.
constexpr std::array<word_code, 3> click_sounds{{
	{"click", 1},
	{"close_window", 2},
	{"start_game", 3},
}};

// The file text holds two backslash characters at each separator.
constexpr std::array<word_code, 3> text_backgrounds{{
	{"gfx\\\\interface\\\\tiles_dialog.tga", 1},
	{"gfx\\\\interface\\\\transparency.tga", 2},
	{"gfx\\\\interface\\\\small_tiles_dialog.dds", 3},
}};

// The codes are bits already in their place within scrollbar_flags, which is why gui_step_size
// does not shift them.
constexpr std::array<word_code, 6> step_sizes{{
	{"1", 0x00},
	{"2", 0x01},
	{"0.1", 0x02},
	{"0.01", 0x03},
	{"0.001", 0x04},
	{"25", 0x40},
}};

// Windows virtual-key codes, all below 256 so that they fit the 8-bit shortcut. One-character
// names do not belong here, because gui_shortcut_code handles those before it searches this table.
constexpr std::array<word_code, 27> key_names{{
	{"none", 0},
	{"backspace", 8},
	{"back", 8},
	{"tab", 9},
	{"return", 13},
	{"enter", 13},
	{"esc", 27},
	{"escape", 27},
	{"space", 32},
	{"page_up", 33},
	{"page_down", 34},
	{"end", 35},
	{"home", 36},
	{"left", 37},
	{"up", 38},
	{"right", 39},
	{"down", 40},
	{"select", 41},
	{"insert", 45},
	{"delete", 46},
	{"del", 46},
	{"multiply", 106},
	{"add", 107},
	{"separator", 108},
	{"subtract", 109},
	{"decimal", 110},
	{"divide", 111},
}};

// Gives the code of the key that types the character. Letters and digits use their ASCII value,
// letters in upper case; punctuation follows the US layout, where both characters of a key give
// one code. Other characters give -1.
int32_t single_character_key(unsigned char c) noexcept {
	// For q this is 113 - 97 + 65 = 81, the same as for Q.
	if(c >= 'a' && c <= 'z')
		return int32_t(c - 'a' + 65);
	if(c >= 'A' && c <= 'Z')
		return int32_t(c);
	if(c >= '0' && c <= '9')
		return int32_t(c);
	switch(c) {
	case ';':
	case ':':
		return 186;
	case '=':
	case '+':
		return 187;
	case ',':
	case '<':
		return 188;
	case '-':
	case '_':
		return 189;
	case '.':
	case '>':
		return 190;
	case '/':
	case '?':
		return 191;
	case '`':
	case '~':
		return 192;
	case '[':
	case '{':
		return 219;
	case '\\':
	case '|':
		return 220;
	case ']':
	case '}':
		return 221;
	case '\'':
	case '"':
		return 222;
	default:
		return -1;
	}
}

// "<prefix><digits>" with the number in [first, last]; answers the number or -1.
int32_t numbered_name(std::string_view value, std::string_view prefix, int32_t first, int32_t last) noexcept {
	// Leaves one or two characters after the prefix, so n stays below 100 and cannot overflow.
	if(value.size() <= prefix.size() || value.size() > prefix.size() + 2)
		return -1;
	if(!equals_lower_ci(value.substr(0, prefix.size()), prefix))
		return -1;
	auto digits = value.substr(prefix.size());
	// A leading zero is refused, as in f01, while the single 0 of numpad0 passes.
	if(digits.size() == 2 && digits[0] == '0')
		return -1;
	int32_t n = 0;
	for(char c : digits) {
		if(c < '0' || c > '9')
			return -1;
		// For f12, n goes from 0 to 1 and then to 12.
		n = n * 10 + (c - '0');
	}
	return (n >= first && n <= last) ? n : -1;
}

} // namespace

int32_t gui_orientation_code(std::string_view value) noexcept {
	return find_ci(orientations, value);
}

int32_t gui_quarter_turn_code(std::string_view value) noexcept {
	return find_exact(quarter_turns, value);
}

int32_t gui_alignment_code(std::string_view value) noexcept {
	return find_ci(alignments, value);
}

int32_t gui_click_sound_code(std::string_view value) noexcept {
	return find_exact(click_sounds, value);
}

int32_t gui_text_background_code(std::string_view value) noexcept {
	return find_ci(text_backgrounds, value);
}

int32_t gui_step_size_bits(std::string_view value) noexcept {
	return find_exact(step_sizes, value);
}

// Tries one form after another and answers the first match, or -1. The length test comes early, so
// f alone is the letter key 70, while f12 goes on to numbered_name and gives 111 + 12 = 123.
// numpad7 gives 96 + 7 = 103.
int32_t gui_shortcut_code(std::string_view value) noexcept {
	if(value.empty())
		return 0;
	if(value.size() == 1)
		return single_character_key(uint8_t(value[0]));
	// The word none has code 0, so 0 has to count as found.
	if(auto c = find_ci(key_names, value); c >= 0)
		return c;
	if(auto n = numbered_name(value, "numpad", 0, 9); n >= 0)
		return 96 + n;
	if(auto n = numbered_name(value, "f", 1, 24); n >= 0)
		return 111 + n;
	return -1;
}

} // namespace parsers

namespace parsers {

namespace {

constexpr std::string_view two_space_lead = "tried to parse  ";

} // namespace

// An unknown word is reported and leaves def as it was; the handlers below do the same. The
// message ends just before the line number, which is passed separately.
void gui_orientation(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_orientation_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as an orientation on line " }, line);
	// Shifted and ORed in, because type also holds the rotation.
	def.type |= uint8_t(code << ui::type_orientation_shift);
}

void gui_rotation(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_quarter_turn_code(value);
	if(code < 0) {
		// Zero is not in the table but is a valid angle: 0 or 0.0 means no turn and needs no bits.
		if(parse_float(value, line, err) == 0.0f)
			return;
		return err.error_at_line({ two_space_lead, value, " as a rotation on line " }, line);
	}
	def.type |= uint8_t(code << ui::type_rotation_shift);
}

void gui_shortcut_key(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	// An empty value removes the shortcut and is not reported.
	if(value.empty()) {
		def.data.button.shortcut = 0;
		return;
	}
	auto code = gui_shortcut_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as a key name on line " }, line);
	def.data.button.shortcut = uint8_t(def.data.button.shortcut | code);
}

void gui_button_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_alignment_code(value);
	if(code < 0)
		return err.error_at_line({ "tried to parse ", value, " as an alignment on line " }, line);
	// The alignment needs no shift, as it sits in the lowest bits; the click sound is shifted into
	// the same field.
	def.data.button.button_flags = uint16_t(def.data.button.button_flags | code);
}

void gui_text_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_alignment_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as an alignment on line " }, line);
	def.data.text.text_flags = uint16_t(def.data.text.text_flags | code);
}

void gui_box_alignment(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_alignment_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as an alignment on line " }, line);
	// Assigned and not ORed, since the alignment has this field to itself; a later format replaces
	// an earlier one.
	def.data.overlapping_box.alignment = uint8_t(code);
}

void gui_click_sound(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto code = gui_click_sound_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as a click sound on line " }, line);
	def.data.button.button_flags = uint16_t(def.data.button.button_flags | (code << ui::button_click_sound_shift));
}

void gui_frame(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto frame = parse_checked_uint(value, line, err);
	// The byte also holds the shield mark, so the frame gets seven bits, 0 to 127. 128 is 0x80 and
	// would reach the eighth bit.
	if(frame >= 128)
		return err.error_at_line({ "asked for more than 127 frames", "", " on line " }, line);
	def.data.image.frame_and_shield = uint8_t(def.data.image.frame_and_shield | frame);
}

void gui_text_background(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	// An empty path means no background and is not an error.
	if(value.empty())
		return;
	auto code = gui_text_background_code(value);
	if(code < 0)
		return err.error_at_line({ two_space_lead, value, " as a text box background on line " }, line);
	// For transparency.tga the code is 2, so 2 << text_background_shift is added beside the
	// alignment.
	def.data.text.text_flags = uint16_t(def.data.text.text_flags | (code << ui::text_background_shift));
}

void gui_step_size(ui::element_definition& def, std::string_view value, error_handler& err, int32_t line) {
	auto bits = gui_step_size_bits(value);
	if(bits < 0)
		return err.error_at_line({ two_space_lead, value, " as a step size on line " }, line);
	// Adds 0x03 for 0.01 and 0x40 for 25, and keeps flags such as lockable that were set before.
	def.data.scrollbar.scrollbar_flags = uint8_t(def.data.scrollbar.scrollbar_flags | bits);
}

} // namespace parsers
