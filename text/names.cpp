// Plain text of keys and names.
#include "text/names.hpp"

#include "core/state.hpp"
#include "text/colours.hpp"

namespace text {

// Turns text keys into plain strings and picks the keys that name nations, states, focus
// categories and influence levels. A name goes from key lookup to localised text to strip_markup,
// which drops variables instead of filling them in. The nation getters return keys, not text: they
// take a government's own key only when the localisation index holds it, and otherwise fall back
// to a general key without that test.
bool is_localised(sys::state const& state, dcon::text_key key) noexcept {
	return key && state.localised_text_index.find(key) != state.localised_text_index.end();
}

std::string strip_markup(std::string_view s) {
	std::string out;
	// Bytes are only copied or dropped, so the result never outgrows this reservation.
	out.reserve(s.size());
	size_t const n = s.size();
	size_t i = 0;
	while(i < n) {
		auto const b = uint8_t(s[i]);
		if(b == 0xC2 && i + 1 < n && uint8_t(s[i + 1]) == 0xA7) {
			i += (i + 2 < n) ? 3 : 2; // the sign and the byte after it, whatever it is
			continue;
		}
		// Without a colour letter behind it the character is ordinary text, and its three bytes
		// are copied one by one below.
		if(b == 0xEF && i + 3 < n && uint8_t(s[i + 1]) == 0xBF && uint8_t(s[i + 2]) == 0xBD && is_colour_letter(s[i + 3])) {
			i += 4;
			continue;
		}
		if(b == '?' && i + 1 < n && is_colour_letter(s[i + 1])) {
			i += 2;
			continue;
		}
		if(b == '$') {
			auto const close = s.find('$', i + 1);
			// "a $x$ b" becomes "a  b" with both spaces kept, "a $x" loses everything from the
			// sign on, and "$$" closes at once and vanishes.
			i = close == std::string_view::npos ? n : close + 1;
			continue;
		}
		if(b == '\\' && i + 1 < n && s[i + 1] == 'n') {
			i += 2;
			continue;
		}
		// UTF-8 continuation bytes (0x80 to 0xBF) match none of the tests above, so multi-byte
		// characters come through whole.
		out.push_back(char(b));
		++i;
	}
	return out;
}

std::string key_to_plain_string(sys::state const& state, dcon::text_key key) {
	if(!key)
		return std::string();
	return strip_markup(state.key_to_localised_text_view(key));
}

std::string key_name_to_plain_string(sys::state const& state, std::string_view name) {
	if(auto const key = state.find_key(name); key)
		return key_to_plain_string(state, key);
	return std::string(name);
}

namespace {

dcon::national_identity_id identity_of(sys::state const& state, dcon::nation_id n) {
	return n ? state.container.identity_holder_of_nation(n) : dcon::national_identity_id{};
}

// The identity's key of the nation's government in `column`, when the game data gives one and the
// locale has its text; else 0.
template<typename Column>
dcon::text_key government_key(sys::state const& state, dcon::nation_id n, dcon::national_identity_id identity, Column const& column) {
	auto const government = state.container.nation.government_type[n];
	// get_ruler_title does not check the identity before calling, so the test here serves it.
	if(!government || !identity)
		return dcon::text_key{};
	auto const key = column.get(identity, government);
	// Key 0 counts as not localised, so an identity without a key for this government also sends
	// the caller to its fallback.
	return is_localised(state, key) ? key : dcon::text_key{};
}

} // namespace

dcon::text_key get_name(sys::state const& state, dcon::nation_id nation) {
	auto const identity = identity_of(state, nation);
	if(!identity)
		return dcon::text_key{};
	if(auto const k = government_key(state, nation, identity, state.container.national_identity.government_name); k)
		return k;
	return state.container.national_identity.name[identity];
}

dcon::text_key get_adjective(sys::state const& state, dcon::nation_id nation) {
	auto const identity = identity_of(state, nation);
	if(!identity)
		return dcon::text_key{};
	if(auto const k = government_key(state, nation, identity, state.container.national_identity.government_adjective); k)
		return k;
	return state.container.national_identity.adjective[identity];
}

// Unlike the name and the adjective, a missing identity does not end the search: the fallback
// title hangs on the government type, so a nation without an identity can still get one.
dcon::text_key get_ruler_title(sys::state const& state, dcon::nation_id nation) {
	auto const identity = identity_of(state, nation);
	if(auto const k = government_key(state, nation, identity, state.container.national_identity.government_ruler_name); k)
		return k;
	auto const government = nation ? state.container.nation.government_type[nation] : dcon::government_type_id{};
	return government ? state.container.government_type.ruler_name[government] : dcon::text_key{};
}

std::string get_state_name(sys::state const& state, dcon::state_instance_id s) {
	auto const& c = state.container;
	auto const definition = c.state_instance.definition[s];
	auto const name = definition ? c.state_definition.name[definition] : dcon::text_key{};
	// The test comes first because key_to_plain_string would otherwise return the key's own
	// characters and the capital's name would never be used.
	if(is_localised(state, name))
		return key_to_plain_string(state, name);
	auto const capital = c.state_instance.capital[s];
	return capital ? key_to_plain_string(state, c.province.name[capital]) : std::string();
}

std::string get_focus_category_name(sys::state const& state, uint8_t category) {
	// The position is the category number, so the order must stay as it is: 8 gives "tier_1_focus"
	// and 24 "massive_promotion_focus".
	static constexpr std::string_view names[] = { "category", "rail_focus", "immigration_focus", "diplomatic_focus",
		"promotion_focus", "production_focus", "party_loyalty_focus", "policy_focus", "tier_1_focus", "tier_2_focus",
		"tier_3_focus", "tier_4_focus", "tier_5_focus", "tier_6_focus", "tier_7_focus", "tier_8_focus", "building_focus",
		"population_focus", "heavy_industry_focus", "consumer_goods_focus", "military_goods_focus",
		"immigration_colonization_focus", "small_promotion_focus", "large_promotion_focus", "massive_promotion_focus" };
	// Numbers from 25 up share entry 0, "category".
	return key_name_to_plain_string(state, category < std::size(names) ? names[category] : names[0]);
}

std::string_view influence_level_key(uint8_t level) noexcept {
	static constexpr std::string_view names[] = { "rel_neutral", "rel_opposed", "rel_hostile", "rel_cordial", "rel_friendly",
		"rel_sphere_of_influence", "rel_neutral", "rel_neutral" };
	// The mask keeps the index inside the eight entries: 13 becomes 5, "rel_sphere_of_influence".
	// Levels 6 and 7 read as neutral.
	return names[level & 7];
}

std::string get_influence_level_name(sys::state const& state, uint8_t level) {
	return key_name_to_plain_string(state, influence_level_key(level));
}

} // namespace text
