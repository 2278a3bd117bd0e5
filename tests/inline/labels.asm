; labels start in the first column; statements must be indented
	org $1000
nop ; => -
	fdb nop ; @1000 => 10 00
ldaa	fdb ldaa ; @1002 => 10 02
colon: ; => -
spaced	: ; => -
alone
	fdb colon,spaced,alone ; @1004 => 10 04 10 04 10 04
early	org $1100
	fdb early ; @1100 => 10 0A
here	ldaa #1 ; @1102 => 86 01
there:	nop ; @1104 => A7
	fdb here,there ; => 11 02 11 04
	NoP ; @1109 => A7
	foo ; error: Unknown instruction.
	ldaa #1 junk ; => 86 01 | error: Unknown instruction.
	inx 5 ; => 08 | error: Unknown instruction.

	; a comment line, a blank line and a line of blanks produce nothing
   	   
Upper	nop ; @110D => A7
upper	nop ; @110E => A7
	fdb Upper,upper ; => 11 0D 11 0E
twice	nop ; @1113 => A7
twice	nop ; @1114 => A7 | error: Redefinition of symbol: twice
	fdb twice ; => 11 14
