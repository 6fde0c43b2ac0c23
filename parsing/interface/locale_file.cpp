// Reading of the locale description file.
#include "parsing/interface/locale_file.hpp"

#include "parsing/text/block_parser.hpp"

namespace parsers {

namespace {

struct locale_context { };

template<std::vector<uint32_t> locale_parsing::*list>
void add_feature(locale_parsing& r, std::string_view v) {
	(r.*list).push_back(opentype_tag_from_text(v));
}

constexpr auto locale_block = make_block<locale_parsing, locale_context>(
	field<&locale_parsing::rtl>("rtl"),
	field<&locale_parsing::prevent_map_letterspacing>("prevent_map_letterspacing"),
	field<&locale_parsing::display_name>("display_name"),
	field<&locale_parsing::script_name>("script"),
	field<&locale_parsing::body_font>("body_font"),
	field<&locale_parsing::header_font>("header_font"),
	field<&locale_parsing::map_font>("map_font"),
	field<&locale_parsing::fallback>("fallback"),
	value<&add_feature<&locale_parsing::body_features>>("body_feature"),
	value<&add_feature<&locale_parsing::header_features>>("header_feature"),
	value<&add_feature<&locale_parsing::map_features>>("map_feature"),
	field<&locale_parsing::gender_mode>("gender_mode"));

} // namespace

locale_parsing parse_locale_definition(token_generator& gen, error_handler& err) {
	locale_context ctx;
	return parse_file(locale_block, gen, err, ctx);
}

uint32_t opentype_tag_from_text(std::string_view text) noexcept {
	if(text.empty() || text[0] == 0)
		return 0;
	unsigned char tag[4] = {' ', ' ', ' ', ' '};
	for(size_t i = 0; i < 4 && i < text.size() && text[i] != 0; ++i)
		tag[i] = uint8_t(text[i]);
	return (uint32_t(tag[0]) << 24) | (uint32_t(tag[1]) << 16) | (uint32_t(tag[2]) << 8) | uint32_t(tag[3]);
}

} // namespace parsers
