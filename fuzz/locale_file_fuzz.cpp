// Fuzz target of locale.txt: the input's first 16 bytes are the settings' locale name (no
// terminator needed), the rest one locale.txt, read twice (under that name and as "en-US") into a
// game state; then the current locale is chosen. The choice must name a locale that exists, and
// every string of a locale reads back whole and within what a locale holds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "parsing/interface/locale_file.hpp"
#include "text/locales.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static std::unique_ptr<sys::state> s = sys::make_state();
	auto& c = s->container;
	for(auto const l : c.locale_range()) {
		c.locale.display_name.release(l);
		c.locale.locale_name.release(l);
		c.locale.fallback.release(l);
		c.locale.body_font.release(l);
		c.locale.header_font.release(l);
		c.locale.map_font.release(l);
		c.locale.body_font_features.release(l);
		c.locale.header_font_features.release(l);
		c.locale.map_font_features.release(l);
	}
	bool const emptied = c.locale_resize(0);
	ENGINE_ASSERT(emptied, "the locales can always be emptied");

	size_t const name_bytes = size < 16 ? size : 16;
	s->user_settings.locale.fill(0);
	std::memcpy(s->user_settings.locale.data(), data, name_bytes);
	auto const* begin = reinterpret_cast<char const*>(data + name_bytes);
	auto const* end = reinterpret_cast<char const*>(data + size);
	std::string_view const settings_name(s->user_settings.locale.data(), strnlen(s->user_settings.locale.data(), 16));
	auto const first = text::read_locale_definition(*s, settings_name, begin, end);
	auto const second = text::read_locale_definition(*s, "en-US", begin, end);
	ENGINE_ASSERT(first && second, "two locales always fit");
	auto const chosen = text::choose_locale(*s);
	ENGINE_ASSERT(chosen == first || (chosen == second && settings_name != text::locale_string(*s, c.locale.locale_name, first)),
		"the settings' locale is chosen when it exists, else the English one");
	for(auto const l : c.locale_range()) {
		for(auto const* column : { &c.locale.display_name, &c.locale.fallback, &c.locale.body_font, &c.locale.header_font, &c.locale.map_font }) {
			auto const text = text::locale_string(*s, *column, l);
			ENGINE_ASSERT(text.size() <= size, "a string is no longer than its file");
			ENGINE_ASSERT(text.size() <= parsers::max_locale_value_bytes, "a string is no longer than a locale holds");
		}
	}
	return 0;
}
