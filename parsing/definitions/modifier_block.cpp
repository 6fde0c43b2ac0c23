// The modifier value adder, the national definition of a modifier block, and the one compiled table
// of the modifier vocabulary that every modifier-bearing block falls back on.
#include "parsing/definitions/modifier_block.hpp"

#include <tuple>
#include <utility>

namespace parsers {

namespace {

constexpr auto too_many_values = make_report("Too many modifier values; ", report::file, " line ", report::line, "\n");

template<typename definition>
void append(definition& d, uint32_t& count, uint8_t offset, float value, error_handler& err, int32_t line) {
	if(count >= sys::modifier_definition_size) {
		err.error(too_many_values, {}, line);
		return;
	}
	d.offsets[count] = offset;
	d.values[count] = value;
	++count;
}

// The block parser's handlers read no context here; the thunks still take one.
struct no_context { };

template<size_t i>
void add_key(modifier_base& r, float value, error_handler& err, int32_t line) {
	add_modifier_key_value(r, modifier_key_table[i], value, err, line);
}

template<size_t... i>
constexpr auto make_vocabulary(std::index_sequence<i...>) {
	return make_block<modifier_base, no_context>(value<&add_key<i>>(modifier_key_table[i].key)...,
		value<&modifier_base::set_icon>(modifier_block_detail::icon_key), ignore_value(ignored_modifier_keys[0]),
		ignore_value(ignored_modifier_keys[1]), ignore_value(ignored_modifier_keys[2]), ignore_value(ignored_modifier_keys[3]));
}

// Every modifier key, "icon" and the ignored keys.
constexpr auto vocabulary = make_vocabulary(std::make_index_sequence<modifier_key_count>{});
static_assert(vocabulary.values.size() == modifier_key_count + 1 + ignored_modifier_keys.size());

// The plain block: the vocabulary and the frame's report of any other value key.
constexpr auto plain_block = make_modifier_block<modifier_base, no_context>();

} // namespace

void modifier_base::add_value(modifier_list list, uint8_t offset, float scale, float value, error_handler& err, int32_t line) {
	if(value == 0.0f)
		return;
	// A factor of 1 leaves the value as read (no product).
	float const stored = scale == 1.0f ? value : value * scale;
	if(list == modifier_list::national)
		append(national_values, national_count, offset, stored, err, line);
	else
		append(province_values, province_count, offset, stored, err, line);
}

void add_modifier_key_value(modifier_base& r, modifier_key_entry const& key, float value, error_handler& err, int32_t line) {
	r.add_value(key.list, key.offset, key.scale, value, err, line);
	if(key.second_offset != 0)
		r.add_value(key.list, key.second_offset, key.scale, value, err, line);
}

bool read_modifier_key(modifier_base& r, std::string_view key, association_type relation, token_and_type const& value,
	error_handler& err, int32_t line) {
	auto const* e = vocabulary.find_value_key(key);
	if(!e)
		return false;
	if(e->call) {
		no_context ctx;
		e->call(&r, relation, value, err, line, &ctx);
	}
	return true;
}

modifier_base parse_modifier_values(token_generator& gen, error_handler& err) {
	no_context ctx;
	return parse_block(plain_block, gen, err, ctx);
}

sys::national_modifier_definition modifier_base::to_national_definition() const noexcept {
	sys::national_modifier_definition result = national_values;
	uint32_t at = national_count;
	for(uint32_t i = 0; i < sys::modifier_definition_size && at < sys::modifier_definition_size; ++i) {
		uint8_t const offset = province_values.offsets[i];
		if(offset == 0 || offset > sys::provincial_mod_offset_count)
			continue;
		auto const counterpart = sys::provincial_to_national[offset];
		if(counterpart == sys::national_mod_offsets::none)
			continue;
		result.offsets[at] = uint8_t(counterpart);
		result.values[at] = province_values.values[i];
		++at;
	}
	return result;
}

} // namespace parsers
