; lines that assembled before the language grew keep their bytes and listing
	org $1000
; a symbol followed by ",x" where a further operand is due stays the old operand
	movb tbl,x ; @1000 => 18 0C 10 16 10 17
	bset tbl,x ; @1006 => 1C 10 16 AA | error: Operand value out of range: x (value 4119 does not fit in 8 bits)
; where nothing else is due it is the 16-bit indexed form
	ldaa tbl,x ; @100A => A6 E2 10 16
; symbol tails other than one decimal offset are arithmetic
	fdb tbl+1-2,end-start ; @100E => 10 15 00 00
	fdb x-1+2 ; @1012 => 10 18
; first-column words stay labels where the line assembled as one
else
include nop ; @1014 => A7
; the lines of a macro being recorded go to its body as they are
$macro keep
	include missing.inc
	ifdef NOPE
$macroend
; a region that only $if skips keeps else and endif skipped
$if NOPE
	else
	nop ; => -
$endif
	nop ; @1015 => A7
tbl	fcb 1 ; @1016 => 01
x	fcb 2 ; @1017 => 02 | error: (This is the definition): x
start
end
;---
; an indented "end:" is a label, alone on its line too, as one in the first
; column always was; "end" without the colon ends the source in any letter case
	org $2000
	nop ; @2000 => A7
	end:
	nop ; @2001 => A7
	bra end ; @2002 => 20 FD
	END:
	nop ; @2004 => A7
	bra END ; @2005 => 20 FD
End:
	bra End ; @2007 => 20 FE
	eNd ; error: Warning: 1 line after end is not assembled
	nop ; => -
;---
; a macro or an equ named like a word directive keeps its substitution
$macro if
	fcb %1
$macroend
	org $3000
	if 7 ; @3000 => 07
; a register followed by more than the end of the operand is no index
	movb tbl2,y+4 ; @3001 => 18 0C 30 07 30 0C
tbl2	fcb 1 ; @3007 => 01
y	fdb 2 ; @3008 => 00 02
;---
; a new directive word with an incomplete form keeps the diagnostic it always had
	org $4000
	ds: 2 ; error: Expected a value after ds, found :
	db 1,,2 ; error: Expected string, char, or integer
	fcc "ab ; error: Expected a delimited string
	fail ; error: Expected an operand: fail takes a string
	ds 3 junk ; error: Unexpected text after the statement: junk
	db 1,2 ; @4000 => 01 02
; so does an expression that does not end its operand
	ldaa 1+2 junk ; @4002 | error: Unexpected text after the statement: junk
;---
; a symbol expression that the older readers read whole keeps that reading:
; resolution looks its front up as a name, as it always did (in parentheses
; the same text is an expression); a distance as an index offset takes
; its shortest form
	org $40
zp	fcb 0 ; @0040 => 00
	org $1000
	ldaa zp-zp+1,x ; @1000 => A6 01
	ldaa (zp-zp+1),x ; @1002 => A6 01
back	nop ; @1004 => A7
	dbeq x,fwd-fwd+back ; @1005 => 04 15 FC
	dbeq x,(fwd-fwd+back) ; @1008 => 04 15 F9
fwd	nop ; @100B => A7
