#pragma once
// The scrap workshop the garage builds on every entry, as templates: a floor
// bay (slab, its roof panel and beam), a wall, a ceiling lamp, the roller door,
// the seven workshop props and the driver figure. Each template's origin is the
// point the garage places it at; the shapes sit around it so that the room
// closes: walls at x = -18 and 21.5, z = -16.2 and 24, roof at 9.4 m.
#include "platform/Audio.h"
#include "platform/Scene.h"

class Garage;

namespace content::garage {

sr::Template floorTile();
sr::Template wall();
sr::Template ceilingLamp();
sr::Template door();

// Props, by the garage's names for them.
sr::Template toolBoard();      // instr: pegboard with tools over a workbench
sr::Template gasBottle(bool oxygen);  // bal (oxygen, blue) / bal2 (acetylene, red)
sr::Template machineTool();    // stanok: a lathe whose chuck spins, with its whirr
sr::Template toilet();         // tual
sr::Template table();          // table: a bench with a crashed model helicopter, rotors turning
sr::Template switchboard();    // rub: the fuse board on the wall, humming

// The driver figure with its turning head ("head").
sr::Template driver();

// The machine tool's whirr, a loop.
sr::ClipRef latheWhirr();

// Assigns every template above, and the six cars, to the garage's fields.
void assignGarageTemplates(Garage& garage);

}  // namespace content::garage
