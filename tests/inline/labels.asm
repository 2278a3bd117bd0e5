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
	foo ; error: Unknown instruction: foo
	ldaa #1 junk ; error: Unexpected text after the statement: junk
	inx 5 ; error: inx takes no operand: 5

	; a comment line, a blank line and a line of blanks produce nothing
   	   
Upper	nop ; @110A => A7
upper	nop ; @110B => A7
	fdb Upper,upper ; => 11 0A 11 0B
twice	nop ; @1110 => A7
twice	nop ; @1111 => A7 | error: Redefinition of symbol: twice
	fdb twice ; => 11 11
