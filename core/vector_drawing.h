// How the vector panel draws a sample that it draws: a line from p to q with
// the dot at q, from q to p with the dot at p, or, for blocks, from the centre
// of the match to the centre of the block with the dot there. Each method
// says which (engine/method_registry.h); the panel and the views draw it.
#pragma once

enum class VectorDrawing { fromSampleToMatch, fromMatchToSample, fromMatchCentreToBlockCentre };
