/*
 * Draws the marker's sprite only while the record's dragonon is 1.
 */
#include "tower/dragon_marker.h"

namespace tower {

void DragonMarker::on_draw(engine::Canvas& canvas) {
    if (st().dragonon == 1) Instance::on_draw(canvas);
}

}  // namespace tower
