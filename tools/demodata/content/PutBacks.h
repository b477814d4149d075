// Where the park puts a skater back: after a crash against one of its walls, and after a fall off one of its edges.
#ifndef DEMODATA_CONTENT_PUT_BACKS_H
#define DEMODATA_CONTENT_PUT_BACKS_H

#include "fixtures/SyntheticLevelWriter.h"

//! Gives each area of the park that has walls to crash on (the street, the pipe, the bowl, the sun deck, the garden by
//! the bowl's east wall and the water park) one spawn zone over the whole area, in the air above it too, holding its
//! put-back points in place of the level writer's own spawn zones. A crash bails the skater, and the world puts it back at the point of the
//! area's spawn zones nearest to where it came down: by each stretch of wall there is one, on the level floor a
//! little way in, facing away from the wall. An area without spawn zones puts the skater back where it rode on
//! level floor a second or so before, facing the way it rode: after a flight from a quarter pipe, that is the floor
//! it pushed off from, often far away, and a stick held through the crash rides it at the same wall again.
void addPutBacks(fixtures::level::Level& park);

//! The underground's spawn zone over `ground`, holding the points where a skater who fell off the park is put
//! back: by each stretch of the park's edge that ends in nothing, on level floor a little way in, facing away from
//! the edge, so that a stick held through the fall pushes it on into the park, not off the same edge again.
fixtures::level::Piece fallPutBackZone(const fixtures::bdae::Box& ground);

#endif
