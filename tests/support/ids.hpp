// The ids of a hand-built test world by their 0-based index: `prov(2)` is the third province made.
// A world header takes the names it uses with `using test_ids::…`.
#pragma once
#include <cstdint>

#include "core/container/key_ids.hpp"
#include "core/data_container_ids.hpp"

namespace test_ids {

// Turns a plain number into a typed id, so that tests can name the objects of a world by the order
// in which they were made. The named helpers each fix one id type and pass their number on to nth,
// which must be told the type because its argument does not reveal it. No world is consulted: an
// index beyond the objects made still yields an id, and the caller must keep the numbers in step
// with the order of creation.
template<typename Id>
Id nth(int32_t index) {
	return Id::from_index(index);
}

inline dcon::nation_id nation(int32_t i) {
	return nth<dcon::nation_id>(i);
}
inline dcon::province_id prov(int32_t i) {
	return nth<dcon::province_id>(i);
}
inline dcon::state_instance_id state(int32_t i) {
	return nth<dcon::state_instance_id>(i);
}
inline dcon::state_definition_id definition(int32_t i) {
	return nth<dcon::state_definition_id>(i);
}
inline dcon::commodity_id good(int32_t i) {
	return nth<dcon::commodity_id>(i);
}
inline dcon::pop_type_id pop_type(int32_t i) {
	return nth<dcon::pop_type_id>(i);
}
inline dcon::factory_type_id factory_type(int32_t i) {
	return nth<dcon::factory_type_id>(i);
}
inline dcon::unit_type_id unit(int32_t i) {
	return nth<dcon::unit_type_id>(i);
}
inline dcon::leader_trait_id trait(int32_t i) {
	return nth<dcon::leader_trait_id>(i);
}
inline dcon::ideology_id ideology(int32_t i) {
	return nth<dcon::ideology_id>(i);
}
inline dcon::political_party_id party(int32_t i) {
	return nth<dcon::political_party_id>(i);
}
inline dcon::crime_id crime(int32_t i) {
	return nth<dcon::crime_id>(i);
}
inline dcon::rebel_type_id rebels(int32_t i) {
	return nth<dcon::rebel_type_id>(i);
}
inline dcon::culture_id culture(int32_t i) {
	return nth<dcon::culture_id>(i);
}
inline dcon::national_identity_id identity(int32_t i) {
	return nth<dcon::national_identity_id>(i);
}
inline dcon::issue_id issue(int32_t i) {
	return nth<dcon::issue_id>(i);
}
// The number counts among option ids as a whole, not within one issue, as no issue is given.
inline dcon::issue_option_id option(int32_t i) {
	return nth<dcon::issue_option_id>(i);
}

} // namespace test_ids
