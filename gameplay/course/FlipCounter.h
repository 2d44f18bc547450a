// Counts the full turns a character makes about x during one flight.
//
// It follows the pitch frame by frame and adds up the change, so turns are counted even
// though a rotation never shows more than half a turn. Turning back and then forth again
// cancels out: what counts is the net turn since the flight began. A back flip turns the
// top towards -z (the spin the back button gives), a front flip the other way.
// A turn counts once it comes within kSlackDegrees of whole: a landing that counts may
// lean that far, and a flip that ends there is a flip to the player.
#pragma once

namespace course {

class FlipCounter {
 public:
  static constexpr float kSlackDegrees = 30.0f;

  // A new flight from `pitch` (radians).
  void Begin(float pitch);
  // The pitch now; steps of more than half a turn between two calls cannot be told apart
  // from the shorter way round (a body's spin is far below that per frame).
  void Track(float pitch);
  // The flight is over (a touchdown or a crash); Track does nothing until the next Begin.
  void End() { flying_ = false; }

  bool flying() const { return flying_; }
  // Net turn since Begin, in turns (negative: backwards).
  float turns() const;
  int BackFlips() const;
  int FrontFlips() const;

 private:
  bool flying_ = false;
  float last_ = 0;
  float turned_ = 0;  // radians
};

}  // namespace course
