// Reading of the locale description file.
#include "parsing/interface/locale_file.hpp"

#include "parsing/text/block_parser.hpp"

namespace parsers {

namespace {

struct locale_context {
	// May be the same object as the parse's own collector, as the shorter overload below arranges.
	error_handler& refused;
	uint8_t features_refused = 0; // a bit per feature kind once reported
};

constexpr auto value_too_long = make_report("The value of ", report::name, " on line ", report::line, " of file ",
	report::file, " is longer than 65535 bytes and was not read\n");
constexpr auto too_many_features = make_report("More than 65535 ", report::name, " keys in file ", report::file,
	": the one on line ", report::line, " and those after it were not read\n");

// The refusal goes to the collector of refusals, under the file name of the parse's own collector.
template<size_t N>
void refuse(report_form<N> const& form, std::string_view key, error_handler const& err, int32_t line, locale_context& ctx) {
	// Comparing first avoids copying the name again for each refusal, and does nothing when both
	// collectors are one object.
	if(ctx.refused.file_name != err.file_name)
		ctx.refused.file_name = err.file_name;
	ctx.refused.error(form, key, line);
}

// Maps a member back to its key at compile time, so set_string can name it in a report. The
// spellings must match those in locale_block, and a new string member needs its own branch or it
// would be reported as "fallback".
template<std::string locale_parsing::*target>
constexpr std::string_view key_of() noexcept {
	if constexpr(target == &locale_parsing::display_name)
		return "display_name";
	else if constexpr(target == &locale_parsing::script_name)
		return "script";
	else if constexpr(target == &locale_parsing::body_font)
		return "body_font";
	else if constexpr(target == &locale_parsing::header_font)
		return "header_font";
	else if constexpr(target == &locale_parsing::map_font)
		return "map_font";
	else
		return "fallback";
}

template<std::string locale_parsing::*target>
void set_string(locale_parsing& r, std::string_view v, error_handler& err, int32_t line, locale_context& ctx) {
	// A value of exactly 65535 bytes is still stored. Returning before the assignment keeps the
	// earlier value, or the default "Latn" for the script.
	if(v.size() > max_locale_value_bytes) {
		refuse(value_too_long, key_of<target>(), err, line, ctx);
		return;
	}
	r.*target = std::string(v);
}

template<std::vector<uint32_t> locale_parsing::*list>
void add_feature(locale_parsing& r, std::string_view v, error_handler& err, int32_t line, locale_context& ctx) {
	auto& features = r.*list;
	// The test precedes the push, so a list can reach the limit but not pass it. Each kind has its
	// own list and is counted separately.
	if(features.size() < max_locale_features) {
		features.push_back(opentype_tag_from_text(v));
		return;
	}
	// One line, for the first feature of the kind past the limit.
	uint8_t const bit = list == &locale_parsing::body_features ? 1 : list == &locale_parsing::header_features ? 2 : 4;
	// Each kind has its own bit, so one full list does not silence the others. With body already
	// reported the mask is 1; a map feature has bit 4, 1 & 4 is 0, so it is reported and the mask
	// becomes 5.
	if((ctx.features_refused & bit) != 0)
		return;
	ctx.features_refused |= bit;
	refuse(too_many_features, bit == 1 ? "body_feature" : bit == 2 ? "header_feature" : "map_feature", err, line, ctx);
}

// Keys given with field name the member alone, while those given with value go through the
// handlers above, which enforce the limits.
constexpr auto locale_block = make_block<locale_parsing, locale_context>(
	field<&locale_parsing::rtl>("rtl"),
	field<&locale_parsing::prevent_map_letterspacing>("prevent_map_letterspacing"),
	value<&set_string<&locale_parsing::display_name>>("display_name"),
	value<&set_string<&locale_parsing::script_name>>("script"),
	value<&set_string<&locale_parsing::body_font>>("body_font"),
	value<&set_string<&locale_parsing::header_font>>("header_font"),
	value<&set_string<&locale_parsing::map_font>>("map_font"),
	value<&set_string<&locale_parsing::fallback>>("fallback"),
	value<&add_feature<&locale_parsing::body_features>>("body_feature"),
	value<&add_feature<&locale_parsing::header_features>>("header_feature"),
	value<&add_feature<&locale_parsing::map_features>>("map_feature"),
	field<&locale_parsing::gender_mode>("gender_mode"));

} // namespace

locale_parsing parse_locale_definition(token_generator& gen, error_handler& err) {
	// Passing err twice puts refusals among the parse's other messages.
	return parse_locale_definition(gen, err, err);
}

locale_parsing parse_locale_definition(token_generator& gen, error_handler& err, error_handler& refused) {
	// A fresh context for each parse starts with no kind marked as reported, so every file can
	// report its own overflow.
	locale_context ctx{refused};
	return parse_file(locale_block, gen, err, ctx);
}

uint32_t opentype_tag_from_text(std::string_view text) noexcept {
	if(text.empty() || text[0] == 0)
		return 0;
	unsigned char tag[4] = {' ', ' ', ' ', ' '};
	// Stops at four characters, the end of the text or a NUL, whichever comes first; the places
	// not reached keep their spaces.
	for(size_t i = 0; i < 4 && i < text.size() && text[i] != 0; ++i)
		tag[i] = uint8_t(text[i]);
	// The first character lands in the highest byte: "ab" gives 0x61622020. The unsigned bytes
	// keep characters above 127 from spreading sign bits into the others.
	return (uint32_t(tag[0]) << 24) | (uint32_t(tag[1]) << 16) | (uint32_t(tag[2]) << 8) | uint32_t(tag[3]);
}

} // namespace parsers
