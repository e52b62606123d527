#include "stage/fields.h"

namespace stage {

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::Float:
            return "float";
        case FieldType::Int:
            return "int";
        case FieldType::String:
            return "string";
        case FieldType::Bool:
            return "bool";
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
    return FieldType::Bool;
}

}  // namespace stage
