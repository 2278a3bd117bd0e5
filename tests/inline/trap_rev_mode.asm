; TRAP takes its number from the operand; REV, REVW, WAV and WAVR take none; MODE is refused
	org $1000
	trap $30 ; => 18 30
	trap #$39 ; => 18 39
	trap $40 ; => 18 40
	trap #$FF ; => 18 FF
	TRAP 255 ; => 18 FF
	trap $3A ; => - | error: Value 58 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap #$3F ; => - | error: Value 63 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap #$2F ; => - | error: Value 47 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap $100 ; => - | error: Value 256 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap -1 ; => - | error: Value -1 is not a trap number (trap takes $30..$39 and $40..$FF)
	trap vector ; error: Can't match operand types.
	trap #vector ; error: Can't match operand types.
	trap 0,x ; error: Can't match operand types.
	trap [d,x] ; error: Can't match operand types.
	rev ; @100A => 18 3A
	revw ; => 18 3B
	wav ; => 18 3C
	wavr ; => 3C
	WAVR ; => 3C
	rev $1000 ; error: rev takes no operand: $1000
	emacs $2000 ; => 18 12 20 00
	mode 1 ; error: Unsupported instruction.
	mode #1 ; error: Unsupported instruction.
	trap ; error: Can't match operand types.
	mode ; error: Unsupported instruction.
	nop ; => A7
