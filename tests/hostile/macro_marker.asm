$macro inner
	fcb %1
$macroend
$macro outer
	inner %1
$macroend
	outer 7
	inner %1
	fcb 9
