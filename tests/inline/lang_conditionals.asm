; ifdef, ifndef, if, else, endif, on one stack with $if and $endif
	org $1000
start	nop ; @1000 => A7
	$set FAST
	$setnot SLOW
COUNT	equ 3
	ifdef FAST
	inx ; @1001 => 08
	else
	dex ; => -
	endif
; a flag set false is still defined; an equ name is read as written
	ifdef SLOW
	iny ; @1002 => 02
	endif
	ifdef COUNT
	inx ; @1003 => 08
	endif
	ifdef start
	inx ; @1004 => 08
	endif
	ifdef nowhere
	dex ; => -
	endif
	ifndef nowhere
	iny ; @1005 => 02
	endif
	ifndef FAST
	dex ; => -
	else
	iny ; @1006 => 02
	endif
; if takes an expression: nonzero is true
	if COUNT==3
	inx ; @1007 => 08
	endif
	if COUNT>3
	dex ; => -
	else
	iny ; @1008 => 02
	endif
	if 0
	dex ; => -
	endif
	if start-$1000+2
	inx ; @1009 => 08
	endif
	IF 1
	IfDef FAST
	INX ; @100A => 08
	ELSE
	dex ; => -
	EndIf
	ENDIF
; skipped lines are neither substituted nor assembled, nested ones included
	$macro forever
	forever
	$macroend
	if 0
	forever ; => -
	bogus line ; => -
	fail "not reached" ; => -
	fcb 1,,2 ; => -
hidden	equ 5 ; => -
	ifdef FAST
	inx ; => -
	else
	inx ; => -
	endif
	else
	iny ; @100B => 02
	endif
	ifdef hidden
	dex ; => -
	endif
; each spelling closes the other's conditionals
	$if FAST
	inx ; @100C => 08
	else
	dex ; => -
	endif
	if 0
	dex ; => -
	$elseif
	iny ; @100D => 02
	$endif
	ifdef FAST
	$if SLOW
	dex ; => -
	else
	inx ; @100E => 08
	endif
	endif
	nop ; @100F => A7
;---
; a label that is not defined above makes the condition false
	org $1000
	if later ; error: Undefined symbol: later
	dex ; => -
	else
	inx ; @1000 => 08
	endif
later	nop ; @1001 => A7
;---
; flags keep their letter case: a name defined only in other letter case is
; false, with a warning that names the one spelling defined
	org $1000
$set Fast
$setnot Slow
Count	rmb 0
$if FAST ; error: Warning: FAST is not defined; Fast is (defined at lang_conditionals.asm:108)
	dex ; => -
$endif
	ifdef FAST ; error: Warning: FAST is not defined; Fast is (defined at lang_conditionals.asm:108)
	dex ; => -
	endif
	ifndef COUNT ; error: Warning: COUNT is not defined; Count is (defined at lang_conditionals.asm:110)
	inx ; @1000 => 08
	endif
$if SLOW ; error: Warning: SLOW is not defined; Slow is (defined at lang_conditionals.asm:109)
	dex ; => -
$elseif FAST
	iny ; @1001 => 02
$endif
; a name of two other spellings, a spelling of no flag for $if, and lines
; that are skipped anyway: no warning
$set fast
$if FaST
	dex ; => -
$endif
$if COUNT
	dex ; => -
$endif
$if 0
$if SLOW
	ifdef FAST
	endif
$endif
$endif
	nop ; @1002 => A7
