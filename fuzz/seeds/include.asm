; main file with two included files, one guarded
REGS equ $0800
$include b.inc
$include "c.inc"
$include b.inc
	org $1000
start:	ldaa PORTA
	staa REGS+1
	bra start
@@@@.
$if B_INC
$elseif
$set B_INC
PORTA equ REGS
$endif
@@@@.
	fcb 1,"two",'3',PORTA
	fdb start,$FFFF,-1
