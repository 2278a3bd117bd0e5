$set ON
$setnot OFF
$if ON
	nop
$if OFF
	swi
$elseif
	wai
$endif
$elseif x
	stop
$elseif y
	bgnd
$endif
$IF "ON"
	rts
$EndIf
$endif
$elseif
$set ON
$if OFF
