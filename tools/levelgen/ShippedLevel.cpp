/*
 * Builds the geometry first and then adds to it in place, because loot is measured from the
 * template's items and finish, and spectators from its ground.
 */
#include "tools/levelgen/ShippedLevel.h"

#include "tools/levelgen/Loot.h"
#include "tools/levelgen/Spectators.h"

namespace levelgen {

nlohmann::ordered_json BuildShippedLevel(const CourseDescription& course,
                                         const nlohmann::json& document) {
    nlohmann::ordered_json level = BuildLevelTemplate(course);
    PlaceLoot(ReadLootPlan(document, course.id), level);
    AddLevelPresentation(level, course.id, document);
    return level;
}

}  // namespace levelgen
