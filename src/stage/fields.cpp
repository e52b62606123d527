/*
 * Turns a field's type into words for messages and reads a reference's type from its variant
 * index.
 */
#include "stage/fields.h"

namespace stage {

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Float:
            return "an amount";
        case FieldType::Int:
            return "a whole number";
        case FieldType::String:
            return "a text";
        case FieldType::Bool:
            return "a flag";
    }
    return "?";
}

FieldType typeOf(const FieldRef& ref) {
    switch (ref.index()) {
        case 0:
            return FieldType::Float;
        case 1:
            return FieldType::Int;
        case 2:
            return FieldType::String;
    }
    // Every index but 0, 1 and 2 counts as a flag.
    return FieldType::Bool;
}

}  // namespace stage
