// What the localised texts are made under: the current locale, the loads and the changes of the
// texts. While the stamp stays, every key gives the same text, so a text made from keys can be kept
// (text::current_text_stamp in locales.hpp gives the stamp of now).
#pragma once

#include <cstdint>

#include "core/data_container_ids.hpp"

namespace text {

struct text_stamp {
	dcon::locale_id locale;
	uint32_t loads = 0;
	uint32_t texts = 0;
	friend bool operator==(text_stamp const&, text_stamp const&) = default;
};

} // namespace text
