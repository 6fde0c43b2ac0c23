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
	uint32_t line = 0; // its line in relationships.txt
};

// Behaviour a kind has beyond its rows and links; the flags column of kinds.txt.
struct kind_flags {
	bool pop_back = false;         // objects: the last row can be removed
	bool float_buffer = false;     // objects: a float scratch buffer over the kind's rows
	bool fatal_when_full = false;  // creating a row at capacity ends the process
	bool create_if_absent = false; // ordered pairs: a create that leaves an existing pair alone
	bool try_create = false;       // keyed relationships: link a key row, growing the key object
	bool target_first = false;     // try_create: the target comes before the key
	bool force_create = false;     // keyed relationships: link a key row, overwriting its link
	bool emptied_with_target = false; // relationships: emptied whenever a target object shrinks
	bool deferred_delete = false;  // move_last objects: deletions whose property rows move later, in bulk
};

struct kind {
	uint32_t number = 0; // declaration order, from 1
	uint32_t source_line = 0; // its line in kinds.txt
	std::string name;
	uint32_t capacity = 0;
	uint32_t id_bits = 0;
	std::vector<std::string> size_masks; // empty: no mask selects "$size"
	bool is_relationship = false;
	rows row_kind = rows::append;
	kind_flags flags;
	std::string key_object; // keyed relationships
	std::string alias;      // keyed relationships: the key object's name for the link, if any
	std::vector<property> properties;
	std::vector<link> links;
	pair_key pair;
};

// A key of arrays that is neither a kind nor a fixed width; keys.txt.
struct counted_key {
	std::string name;
	std::string count_function; // qualified name of `uint32_t f(sys::state const&)`
	std::string id_kind;        // the kind whose ids the key's values are; empty for numbered keys
	uint32_t line = 0;          // its line in keys.txt
};

struct type_info {
	std::string stream_name;
	std::string cpp_name;
	uint32_t bytes = 0;
};

struct table {
	std::vector<kind> kinds; // declaration order
	std::vector<type_info> types;
	std::vector<counted_key> counted_keys; // keys.txt order

	kind const* find_kind(std::string_view name) const;
	counted_key const* find_counted_key(std::string_view name) const;
	type_info const* find_type(std::string_view stream_name) const;
};

// The texts of the five table files.
struct table_texts {
	std::string kinds, objects, relationships, types, keys;
};

// Reads kinds.txt, objects.txt, relationships.txt, types.txt and keys.txt from `folder` and checks them
// against each other. Returns false and appends one line per problem ("file:line: text") to
// `errors` on failure.
[[nodiscard]] bool read_table(std::string const& folder, table& out, std::string& errors);
// The same over texts already in memory.
[[nodiscard]] bool read_table(table_texts const& texts, table& out, std::string& errors);

// The kind whose id a stream type names ("nation_id", "dcon::nation_id"), or null.
kind const* kind_of_id_type(table const& t, std::string_view stream_type);

char const* to_string(kept_in k);
char const* to_string(shape s);
char const* to_string(rows r);

} // namespace schema
