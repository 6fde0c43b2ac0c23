// Construction of the game state and its text keys.
#include "core/state.hpp"

#include "core/interface/interface_records.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/assertion.hpp"
#include "platform/code_pages.hpp"

namespace sys {

// Members are built in declaration order, which is the construction order of the state.
state::state()
	: key_lookup(&key_buffer),
	  localised_text_index(0, text_key_hash{&key_buffer}, text_key_equal{&key_buffer}),
	  records(new interface_records()), ui_definitions(records->ui_definitions), user_settings(records->user_settings),
	  file_roots(records->file_roots), network_data(records->network_data), map_view(records->map_view),
	  ui_data(records->ui_data), font_collection(records->font_collection), gl_data(records->gl_data),
	  mouse_state(records->mouse_state), loop_times(records->loop_times), chat_messages(records->chat_messages),
	  threads(records->threads), window_size(records->window_size),
	  command_overflow(records->command_overflow) {
	// The empty string at offset 0.
	key_buffer.push_back(0);
}

// The reference members name objects inside this allocation. It goes before the members themselves
// are destroyed, so no member's destructor may reach through those references.
state::~state() {
	delete records;
}

std::unique_ptr<state> make_state() {
	return std::make_unique<state>();
}

dcon::text_key state::add_key_utf8(std::string_view text) {
	// A key string ends at its first zero byte, so that is where the text ends too.
	text = text.substr(0, text.find('\0'));
	if(text.empty())
		return dcon::text_key{};
	// The function runs only when no equal key exists. Since case is ignored, the first spelling
	// added is the one that stays in the buffer.
	return key_lookup.find_or_add(text, [&] {
		ENGINE_ASSERT(key_buffer.size() + text.size() + 1 < uint64_t(UINT32_MAX), "the text key buffer outgrew 32-bit keys");
		// The key is the string's offset plus one, which keeps 0 free for "no key". With only the
		// opening zero byte present, "abc" starts at offset 1 and gets key 2; the buffer then
		// holds 5 bytes, so the next string gets key 6.
		dcon::text_key const key{ uint32_t(key_buffer.size() + 1) };
		key_buffer.insert(key_buffer.end(), text.begin(), text.end());
		key_buffer.push_back(0);
		return key;
	});
}

dcon::text_key state::add_key_win1252(std::string_view text) {
	if(text::game_text_is_utf8_as_is(text))
		return add_key_utf8(text);
	return add_key_utf8(text::game_text_to_utf8(text));
}

dcon::text_key state::find_key(std::string_view text) const noexcept {
	if(text.empty())
		return dcon::text_key{};
	auto const it = key_lookup.find(text);
	return it != key_lookup.end() ? *it : dcon::text_key{};
}

uint32_t state::add_locale_data_utf8(std::string_view text) {
	text = text.substr(0, text.find('\0'));
	// The zero byte has to be in place before any return, because the answer 0 is itself the
	// offset of the empty text.
	if(locale_text_buffer.empty())
		locale_text_buffer.push_back(0);
	if(text.empty() || locale_text_buffer.size() + text.size() + 1 >= uint64_t(UINT32_MAX))
		return 0;
	// Taken before the append, so it marks the first character: in a new buffer "Hi" gets offset 1
	// and the next text offset 4.
	uint32_t const offset = uint32_t(locale_text_buffer.size());
	locale_text_buffer.insert(locale_text_buffer.end(), text.begin(), text.end());
	locale_text_buffer.push_back(0);
	return offset;
}

uint32_t state::add_locale_data_win1252(std::string_view text) {
	if(locale_text_buffer.empty())
		locale_text_buffer.push_back(0);
	// At most three bytes a character; the game-text table gives no 0 byte, and the empty game text
	// still gets a 0 byte of its own.
	if(locale_text_buffer.size() + 3 * text.size() + 1 >= uint64_t(UINT32_MAX))
		return 0;
	uint32_t const offset = uint32_t(locale_text_buffer.size());
	for(char c : text) {
		char16_t unit = text::win1250_code_unit(uint8_t(c));
		if(unit == u'\u00A7')
			unit = u'?';
		// UTF-8 by hand, in one, two or three bytes: U+00E9 becomes C3 A9, and U+20AC becomes E2
		// 82 AC.
		if(unit < 0x80) {
			locale_text_buffer.push_back(char(unit));
		} else if(unit < 0x800) {
			locale_text_buffer.push_back(char(0xC0 | (unit >> 6)));
			locale_text_buffer.push_back(char(0x80 | (unit & 0x3F)));
		} else {
			locale_text_buffer.push_back(char(0xE0 | (unit >> 12)));
			locale_text_buffer.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
			locale_text_buffer.push_back(char(0x80 | (unit & 0x3F)));
		}
	}
	locale_text_buffer.push_back(0);
	return offset;
}

void state::set_localised_text(dcon::text_key key, uint32_t offset) {
	if(!key)
		return;
	// The length is measured once here, so that a lookup need not search for the end of the text.
	uint32_t length = 0;
	if(offset < locale_text_buffer.size()) {
		char const* first = locale_text_buffer.data() + offset;
		size_t const room = locale_text_buffer.size() - offset;
		void const* nul = std::memchr(first, 0, room);
		length = uint32_t(nul ? size_t(static_cast<char const*>(nul) - first) : room);
	} else {
		// An offset past the buffer is entered as the empty text. The key then has an entry, so a
		// lookup shows nothing instead of falling back to the key's own characters.
		offset = 0;
	}
	localised_text_index.insert_or_assign(key, locale_text_position{ offset, length });
	// Relaxed order suffices for a bare count, but it does not make the new text visible to
	// another thread; that needs the state's lock.
	localisation_changes.fetch_add(1, std::memory_order_relaxed);
}

// The view points into one of the state's buffers, so a later append that reallocates the buffer
// leaves it dangling. Use it or copy it before adding texts.
std::string_view state::key_to_localised_text_view(dcon::text_key key) const noexcept {
	if(!key)
		return std::string_view();
	if(auto const it = localised_text_index.find(key); it != localised_text_index.end()) {
		auto const& pos = it->second;
		// Guards entries that outlived a cleared or shortened buffer. The offset is widened first
		// so that the sum is not taken in 32 bits.
		if(size_t(pos.offset) + pos.length <= locale_text_buffer.size())
			return std::string_view(locale_text_buffer.data() + pos.offset, pos.length);
		return std::string_view();
	}
	return to_string_view(key);
}

dcon::unit_name_id state::add_unit_name_utf8(std::string_view utf8) {
	if(utf8.empty())
		return dcon::unit_name_id{};
	// The offset is recorded before the text grows, and the id is the count afterwards: "A" and
	// then "BC" get offsets 0 and 2 and ids 1 and 2.
	unit_names.offsets.push_back(uint32_t(unit_names.text.size()));
	unit_names.text.insert(unit_names.text.end(), utf8.begin(), utf8.end());
	unit_names.text.push_back(0);
	return dcon::unit_name_id{uint32_t(unit_names.offsets.size())};
}

dcon::unit_name_id state::add_unit_name(std::string_view text) {
	return add_unit_name_utf8(text::game_text_to_utf8(text));
}

std::string_view state::to_string_view(dcon::unit_name_id name) const noexcept {
	// Ids start at 1, so an id equal to the number of offsets is still valid and names the last
	// entry.
	if(!name || name.value > unit_names.offsets.size())
		return {};
	uint32_t const start = unit_names.offsets[name.value - 1];
	if(start >= unit_names.text.size())
		return {};
	char const* first = unit_names.text.data() + start;
	size_t const room = unit_names.text.size() - start;
	void const* nul = std::memchr(first, 0, room);
	return std::string_view(first, nul ? size_t(static_cast<char const*>(nul) - first) : room);
}

// A final zero byte together with offsets inside the text means that every name ends within the
// table. Offsets are not required to ascend or to point at the start of a name, and a table
// without text may have no offsets.
bool well_formed(unit_name_table const& t) noexcept {
	if(t.text.empty())
		return t.offsets.empty();
	if(t.text.back() != 0)
		return false;
	return std::all_of(t.offsets.begin(), t.offsets.end(), [&](uint32_t o) { return o < t.text.size(); });
}

} // namespace sys
