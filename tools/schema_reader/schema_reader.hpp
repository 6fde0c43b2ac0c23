// Reader of the container schema table (core/schema): kinds, properties, relationships, types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace schema {

enum class kept_in : uint8_t { scenario, save, derived, not_stored };
enum class shape : uint8_t { scalar, bit, array, bit_array, list };
enum class rows : uint8_t { append, free_list, move_last, keyed };

struct property {
	std::string name;
	kept_in kept = kept_in::scenario;
	shape form = shape::scalar;
	std::string type;       // stream type name; empty for bits and bit arrays
	std::string key;        // array key name; empty when not an array
	uint32_t key_count = 0; // fixed key count of a numbered key; 0 when the game sets it
	std::string kept_source; // relationship properties: where the kept-in class comes from
};

struct link {
	std::string name;
	std::string target;
	uint32_t bits = 0;      // width of the stored id
	bool one_to_one = false;
	uint32_t item_bits = 0; // width of the index list items / reverse column
	bool two_slot = false;
};

struct pair_key {
	bool present = false;
	bool ordered = false;
	std::string high; // ordered pairs: link giving the high part
	std::string low;
	uint32_t shift = 0;
};

struct kind {
	uint32_t number = 0; // declaration order, from 1
	std::string name;
	uint32_t capacity = 0;
	uint32_t id_bits = 0;
	std::vector<std::string> size_masks; // empty: no mask selects "$size"
	bool is_relationship = false;
	rows row_kind = rows::append;
	bool pop_back = false;
	std::string key_object; // keyed relationships
	std::vector<property> properties;
	std::vector<link> links;
	pair_key pair;
};

struct type_info {
	std::string stream_name;
	std::string cpp_name;
	uint32_t bytes = 0;
};

struct table {
	std::vector<kind> kinds; // declaration order
	std::vector<type_info> types;

	kind const* find_kind(std::string_view name) const;
	type_info const* find_type(std::string_view stream_name) const;
};

// Reads kinds.txt, objects.txt, relationships.txt and types.txt from `folder` and checks them
// against each other. Returns false and appends one line per problem to `errors` on failure.
bool read_table(std::string const& folder, table& out, std::string& errors);

// The kind whose id a stream type names ("nation_id", "dcon::nation_id"), or null.
kind const* kind_of_id_type(table const& t, std::string_view stream_type);

char const* to_string(kept_in k);
char const* to_string(shape s);
char const* to_string(rows r);

} // namespace schema
