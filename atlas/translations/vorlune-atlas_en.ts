<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Files</name>
    <message>
        <location filename="../Files.cpp" line="77"/>
        <source>ファイル &quot;%1&quot; に書き込めません。%2</source>
        <translation>Cannot write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <location filename="../Files.cpp" line="80"/>
        <source>ファイル &quot;%1&quot; を作成できません。%2</source>
        <translation>Cannot create the file &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>TAtlasWindow</name>
    <message>
        <location filename="../AtlasWindow.cpp" line="46"/>
        <source>Vorlune Atlas</source>
        <translation>Vorlune Atlas</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="57"/>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="61"/>
        <source>すべての世界</source>
        <translation>All worlds</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="61"/>
        <source>シードリスト</source>
        <translation>Seed list</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="62"/>
        <source>お気に入り</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="62"/>
        <source>検索結果</source>
        <translation>Search results</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="65"/>
        <source>ページ </source>
        <translation>Page </translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="69"/>
        <source>移動</source>
        <translation>Go</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="71"/>
        <source>大きさ </source>
        <translation>Size </translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="87"/>
        <source>最初のページ</source>
        <translation>First page</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="88"/>
        <source>最後のページ</source>
        <translation>Last page</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="90"/>
        <location filename="../AtlasWindow.cpp" line="194"/>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="91"/>
        <source>スケッチ</source>
        <translation>Sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="96"/>
        <source>探す</source>
        <translation>Find</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="101"/>
        <source>世界</source>
        <translation>World</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="112"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="125"/>
        <source>停止しました: %1 個見つかりました</source>
        <translation>Stopped: %1 found</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="126"/>
        <source>完了: %1 個見つかりました</source>
        <translation>Done: %1 found</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="137"/>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="138"/>
        <source>シードリストを開く...</source>
        <translation>Open seed list...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="140"/>
        <source>シードリストを開く</source>
        <translation>Open seed list</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="141"/>
        <source>シードリスト (*.txt *.csv);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt *.csv);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="144"/>
        <source>お気に入りを読み込む...</source>
        <translation>Import favourites...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="146"/>
        <source>お気に入りを読み込む</source>
        <translation>Import favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="147"/>
        <source>シードリスト (*.txt);;すべてのファイル (*)</source>
        <translation>Seed lists (*.txt);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="152"/>
        <source>お気に入りを書き出す...</source>
        <translation>Export favourites...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="154"/>
        <source>お気に入りを書き出す</source>
        <translation>Export favourites</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="155"/>
        <source>シードリスト (*.txt)</source>
        <translation>Seed lists (*.txt)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="165"/>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="176"/>
        <source>尺度</source>
        <translation>Measure</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="176"/>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="176"/>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="176"/>
        <source>領域 X0..X1,Y0..Y1</source>
        <translation>Region X0..X1,Y0..Y1</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="179"/>
        <source>条件を追加</source>
        <translation>Add condition</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="180"/>
        <source>条件を削除</source>
        <translation>Remove condition</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="187"/>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="202"/>
        <source>似ている世界のページ</source>
        <translation>Like the world of page</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="203"/>
        <source>違うセルの数の上限</source>
        <translation>At most this many cells differ</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="204"/>
        <source>スレッド数</source>
        <translation>Threads</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="206"/>
        <source>条件 (すべて満たす世界を探します)</source>
        <translation>Conditions (worlds that meet them all)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="253"/>
        <source>陸地</source>
        <translation>Any land</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="254"/>
        <source>問わない</source>
        <translation>Don&apos;t care</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="278"/>
        <source>ペン %1</source>
        <translation>Pen %1</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="283"/>
        <source>塗りつぶし</source>
        <translation>Fill</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="286"/>
        <source>消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="288"/>
        <source>読み込む...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="291"/>
        <source>スケッチを読み込む</source>
        <translation>Load sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="292"/>
        <source>画像 (*.png *.bmp *.ppm);;すべてのファイル (*)</source>
        <translation>Pictures (*.png *.bmp *.ppm);;All files (*)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="300"/>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="303"/>
        <source>スケッチを保存</source>
        <translation>Save sketch</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="303"/>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="317"/>
        <source>最も近い世界を探す</source>
        <translation>Find the nearest worlds</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="327"/>
        <source>件数</source>
        <translation>How many</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="402"/>
        <source>最初のページが最後のページより大きい</source>
        <translation>The first page is greater than the last page</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="426"/>
        <source>条件 %1: %2</source>
        <translation>Condition %1: %2</translation>
    </message>
    <message>
        <location filename="../AtlasWindow.cpp" line="455"/>
        <source>%1 / %2 を検索 · %3 個見つかりました · 毎秒 %4 シード · 残り %5 秒</source>
        <translation>searched %1 of %2 · %3 found · %4 seeds a second · %5 s left</translation>
    </message>
</context>
<context>
    <name>TDetailView</name>
    <message>
        <location filename="../DetailView.cpp" line="27"/>
        <source>海</source>
        <translation>sea</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="28"/>
        <source>平地</source>
        <translation>plain</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="29"/>
        <source>森</source>
        <translation>forest</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="30"/>
        <source>山</source>
        <translation>mountain</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="31"/>
        <source>氷</source>
        <translation>ice</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="32"/>
        <source>砂漠</source>
        <translation>desert</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="33"/>
        <source>島</source>
        <translation>islands</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="34"/>
        <source>最大の陸</source>
        <translation>largest land</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="35"/>
        <source>湖</source>
        <translation>lakes</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="36"/>
        <source>海岸</source>
        <translation>coast</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="77"/>
        <source>標本 %1 個の世界のうち %2% がこれより少ない</source>
        <translation>%2% of a sample of %1 worlds have fewer</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="153"/>
        <source>世界を選んでください</source>
        <translation>Choose a world</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="167"/>
        <location filename="../DetailView.cpp" line="282"/>
        <source>☆ お気に入り</source>
        <translation>☆ Favourite</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="169"/>
        <source>シードをコピー</source>
        <translation>Copy seed</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="170"/>
        <source>保存...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="178"/>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="178"/>
        <source>セル数</source>
        <translation>Cells</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="178"/>
        <source>割合</source>
        <translation>Share</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="178"/>
        <source>標本の中で</source>
        <translation>Among a sample</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="245"/>
        <source>ページ %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="282"/>
        <source>★ お気に入り</source>
        <translation>★ Favourite</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="300"/>
        <source>名前を付けて保存</source>
        <translation>Save as</translation>
    </message>
    <message>
        <location filename="../DetailView.cpp" line="301"/>
        <source>PNG 画像 (*.png);;ビットマップ (*.bmp)</source>
        <translation>PNG picture (*.png);;Bitmap (*.bmp)</translation>
    </message>
</context>
<context>
    <name>TFavourites</name>
    <message>
        <location filename="../Favourites.cpp" line="85"/>
        <source>お気に入りのファイル &quot;%1&quot; が読めないため、上書きしません。</source>
        <translation>The favourites file &quot;%1&quot; cannot be read, so it is not overwritten.</translation>
    </message>
</context>
</TS>
